#pragma once
// ATG's paper coupons filled in on an ordinary printer: the box grid of one
// coupon, its reserves, the corrections that fit the grid to the paper (in
// tenths of a millimetre) and the printing of the coupons and of the test
// coupon. No Qt: the window hands over its settings and the printer.

#include "platform/print/PrintTarget.h"
#include "coupons/Reserves.h"
#include "output/CouponSettings.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sitrel {

inline constexpr const char* TextKupongnumrenFel = "     Kupongnumren??     ";
inline constexpr const char* TextTestkupong = "Testkupong";

inline constexpr int KupongRader = 11;     // rows 0..10
inline constexpr int KupongKolumner = 28;  // columns 0..27

struct KupongRutor {
    bool box[KupongRader][KupongKolumner] = {};
    bool operator==(const KupongRutor&) const = default;
};

inline bool longKind(KupongSort k) { return k != KupongSort::UtanReserv; }

// The reserves of one leg of a paper coupon.
struct KupongReserver {
    int r1 = 0, r2 = 0;  // 0 for none
    bool pair = false;   // both found: the order box records R1 < R2
};
KupongReserver paperCouponReserves(int L, StartNumberSet S);

// One coupon's data: the start numbers of legs 1..7, the bank code 0..99 and
// the weekday 0 (Monday) to 6 (Sunday).
struct KupongData {
    std::array<StartNumberSet, 8> legs{};
    int bankod = 0;
    int veckodag = 0;
};
// The start numbers that kept-list position p plays, by KupongTyp.
std::array<StartNumberSet, 8> couponLegs(int32_t c);

KupongRutor couponBoxes(KupongSort kind, const KupongData& coupon);
KupongRutor testCouponBoxes(KupongSort kind);

// The printer's measures and the corrections of one print.
class KupongGeometri {
public:
    KupongGeometri(const platform::PrintTarget& target, const KupongInstallning& s);
    struct Punkt {
        int x, y;
        bool operator==(const Punkt&) const = default;
    };
    // The printed point of box (column c, row r).
    Punkt box(int c, int r) const;
    // The printed point of a text whose nominal point is (x0, y0), and the
    // correction alone.
    Punkt text(int x0, int y0) const;
    Punkt correction(int x0, int y0, double a, double b) const;
    int nominalX(double k) const;
    int nominalY(double q) const;
    int strokeLength() const { return m_sl; }
    double columnPitch() const { return m_cp; }
    int Lx() const { return m_Lx; }
    int Ty() const { return m_Ty; }

private:
    KupongInstallning m_s;
    double m_pxX, m_pxY, m_cp, m_rp;
    int m_Lx, m_Ty, m_sl;
};

// The figures under the grid: the count of each leg, the rows and the coupon
// number, each with its place (before correction, in pixels).
struct KupongText {
    int x0, y0;
    std::string text;
    bool numberText = false;  // the new coupon's "Kup. " text
};

struct KupongUtskrift {
    KupongSort kind = KupongSort::Ny;
    KupongInstallning settings;
    bool numrera = false;
    int32_t from = 1, to = 0;  // positions in ValdaKuponger
    int32_t total = 0;         // N, the kept coupons
    int bankod = 0;
    std::function<int()> weekday;  // read at each coupon: the track window's ticked day
    std::string title;             // the job's title
    platform::PrintFont font;      // the font dialog's font; a height of 0 leaves the printer's
};

// The print of "Skriv": one page per coupon from `from` to `to`; false (and
// nothing begun) without a coupon system or when the range is wrong.
bool printPaperCoupons(platform::PrintTarget& target, const KupongUtskrift& job);
// "Skriv ut en testkupong": one page, no range check.
void printTestCoupon(platform::PrintTarget& target, const KupongUtskrift& job);

// The figure texts of one coupon with its counts (legs 1..5), rows, position
// and N, as the print places them.
std::vector<KupongText> couponFigures(const KupongGeometri& g, KupongSort kind, const std::array<int, 6>& counts,
                                      int64_t rows, bool numrera, int32_t position, int32_t total,
                                      bool testCoupon = false);

// The bank code's track name (1..99), empty outside.
const char* banaNamn(int code);
// The weekday names, Monday first.
const char* veckodagNamn(int day);

}  // namespace sitrel
