// A system file of any bytes that the reader takes is applied to fresh
// tables and saved: what is saved is taken again and gives the same tables
// (those a load keeps as the file has them), and applied and saved once
// more gives the same lines. The window side of
// the load is a view that keeps what the windows would show and that the
// save reads back from them (captions, the composition list, the switches).
#include "platform/saves/TextFile.h"
#include "core/Globals.h"
#include "groups/CompositionList.h"
#include "systemfile/SystemFileFormat.h"
#include "systemfile/SystemFileLoad.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace sitrel;

class ControlsView : public SystemFileLoadView {
public:
    SystemFileControls shown;

    void resetShown() override {}
    void headerTaken(bool) override {}
    void VisaOreduceratProcent() override {}
    void payoutIntervalRead(bool aktiv) override { shown.utdelningAktiv = aktiv; }
    void nameAndDateRead() override {}
    void captionsRead(const std::string& m, const std::string& d) override
    {
        shown.mainCaption = m;
        shown.dataCaption = d;
    }
    void summaryRead() override {}
    void marksRead() override {}
    void compositionListRead(const SystemFileContent& f) override
    {
        for (int r = 0; r <= AbcAntal; ++r)
            shown.abcLista[r] = r <= f.abcListade ? f.abcLista[r] : std::array<std::string, 3>{};
    }
    void abcdConditionsRead() override {}
    void switchesRead(bool a, bool b, bool c) override
    {
        shown.vlkStartnr = a;
        shown.vlkVinstch = b;
        shown.vlkOvrigt = c;
    }
    void singleRowsRead(bool) override {}
    void groupConditionsRead() override {}
    void recounted() override {}
    void conditionCountsShown() override {}
    void pointEditorFilled() override {}
    void pointEditorHeadingShown() override {}
    void message(const std::string&) override {}
    void VisaReservOrdning() override {}
    void countLabelsSet() override {}
    void rebuildCoupons(uint8_t) override {}
    void keptCouponsShown() override {}
    void startListOrdered() override {}
};

std::string bytesOf(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& l : lines)
        out += platform::encodeCp1252(l) + "\r\n";
    return out;
}

SystemFileParse parse(const std::string& bytes)
{
    auto reader = platform::TextLineReader::fromBytes(bytes);
    return parseSystemFile(reader);
}

// Applied to fresh tables and saved.
std::vector<std::string> applyAndSave(const SystemFileContent& f)
{
    initialiseTables();
    fillCompositionTexts();
    ControlsView view;
    applySystemFile(f, view);
    return systemFileLines(view.shown);
}

template <class T, std::size_t N>
bool same(const T (&a)[N], const T (&b)[N])
{
    return std::memcmp(a, b, sizeof a) == 0;
}

bool sameTexts(const std::string& a, const std::string& b) { return a == b; }

// Arrays of texts, of any rank, element by element.
template <class T, std::size_t N>
bool sameTexts(const T (&a)[N], const T (&b)[N])
{
    for (std::size_t i = 0; i < N; ++i)
        if (!sameTexts(a[i], b[i]))
            return false;
    return true;
}

// One check a line, so that a finding's stack names what differed.
void need(bool same)
{
    if (!same)
        __builtin_trap();
}

// The values that a load takes as the file gives them and a save writes as
// it found them, so that file -> load -> save -> read gives them back:
// everything but what the recount computes anew (row counts), what the
// load puts elsewhere (the start-list heading, block 8's stake texts, its
// scratched and present flags without a coupon system), what the save
// derives (the point conditions' in-use flags, the number of listed
// compositions from the cells, no coupons without a coupon system) and the
// placeholders.
bool pointConditionUsed(const SystemFileContent& f, int c)
{
    if (f.poangVillkorSummaAktiv[c] == 1 || f.poangVillkorProduktAktiv[c] == 1)
        return true;
    for (int L = 1; L <= 7; ++L)
        for (int n = 1; n <= 15; ++n)
            if (f.poangVillkorPoang[L][n][c] > 0)
                return true;
    return false;
}

void checkSameTables(const SystemFileContent& a, const SystemFileContent& b)
{
    need(a.singleRows == b.singleRows);
    need(a.systemFinns == b.systemFinns);
    need(a.kupongTyp == b.kupongTyp);
    need(a.antalValdaKuponger == b.antalValdaKuponger);
    if (a.systemFinns) {
        need(a.antalKuponger == b.antalKuponger);
        need(std::memcmp(a.kupongMed + 1, b.kupongMed + 1, static_cast<std::size_t>(a.antalKuponger)) == 0);
        need(same(a.struken, b.struken));
        need(same(a.finns, b.finns));
    } else {
        need(b.antalKuponger == 0);
    }
    need(same(a.streckProcent, b.streckProcent));
    need(sameTexts(a.streckText, b.streckText));
    need(same(a.procentPerHast, b.procentPerHast));
    need(same(a.banaStreckProcent, b.banaStreckProcent));
    need(a.utdelningAktiv == b.utdelningAktiv);
    need(a.namn == b.namn && a.datum == b.datum);
    need(a.mainCaption == b.mainCaption && a.dataCaption == b.dataCaption);
    need(a.huvud == b.huvud && a.omsattning == b.omsattning);
    need(sameTexts(a.propRad, b.propRad));
    need(sameTexts(a.namn2, b.namn2));
    need(sameTexts(a.hastNamn, b.hastNamn) && sameTexts(a.kuskNamn, b.kuskNamn) && sameTexts(a.oddsText, b.oddsText));
    for (int L = 1; L <= 7; ++L)
        need(std::memcmp(&a.rank[L], &b.rank[L], sizeof(TRankAvd)) == 0);
    need(same(a.vinnareTillaten, b.vinnareTillaten) && same(a.vinnareOmojlig, b.vinnareOmojlig));
    need(same(a.abcNej, b.abcNej) && a.abcNejAntal == b.abcNejAntal);
    need(same(a.abcSparadeTal, b.abcSparadeTal));
    need(same(a.abcRaderKvar, b.abcRaderKvar));
    need(same(a.abcListaIndex, b.abcListaIndex));
    bool everyListedCell = true;
    for (int r = 0; r <= a.abcListade; ++r)
        everyListedCell = everyListedCell && !a.abcLista[r][0].empty();
    if (everyListedCell)
        need(a.abcListade == b.abcListade && a.abcLista == b.abcLista);
    need(same(a.abcdVillkorTraff, b.abcdVillkorTraff));
    need(same(a.abcdVillkorForbjudet, b.abcdVillkorForbjudet));
    for (int k = 0; k <= 7; ++k)
        need(std::memcmp(a.abcdVillkorOmojligt[k] + 1, b.abcdVillkorOmojligt[k] + 1, MaxVillkor) == 0);
    need(a.reservLage == b.reservLage && same(a.reservNyAvd, b.reservNyAvd));
    need(same(a.reservPlats, b.reservPlats) && same(a.reservNr, b.reservNr) && same(a.reservOrdning, b.reservOrdning));
    need(same(a.fastaReserver, b.fastaReserver));
    need(a.vlkStartnr == b.vlkStartnr && a.vlkVinstch == b.vlkVinstch && a.vlkOvrigt == b.vlkOvrigt);
    need(a.startnrVillkorAnvandAntal == b.startnrVillkorAnvandAntal);
    need(same(a.startnrVillkorAnvand, b.startnrVillkorAnvand));
    need(same(a.startnrVillkorForbjudet, b.startnrVillkorForbjudet));
    need(same(a.startnrVillkorOmojligt, b.startnrVillkorOmojligt));
    need(same(a.startnrVillkorMarkering, b.startnrVillkorMarkering));
    need(a.poangVillkorAktivAntal == b.poangVillkorAktivAntal && same(a.poangVillkorAktiv, b.poangVillkorAktiv));
    need(same(a.poangVillkorPoang, b.poangVillkorPoang));
    for (int c = 1; c <= MaxVillkor; ++c)
        if (pointConditionUsed(a, c))
            need(a.poangVillkorSummaHogst[c] == b.poangVillkorSummaHogst[c] &&
                 a.poangVillkorSummaLagst[c] == b.poangVillkorSummaLagst[c]);
    need(same(a.ovrigaForbjudetAntal, b.ovrigaForbjudetAntal) && same(a.ovrigaGruppMedlem, b.ovrigaGruppMedlem));
    need(same(a.ovrigaGruppHogst, b.ovrigaGruppHogst) && same(a.ovrigaGruppLagst, b.ovrigaGruppLagst));
    need(same(a.ovrigaGruppKrav, b.ovrigaGruppKrav) && same(a.ovrigaGruppTaBort, b.ovrigaGruppTaBort));
    need(a.ovrigaGruppAntal == b.ovrigaGruppAntal);
    need(same(a.poangVillkorSummaAktiv, b.poangVillkorSummaAktiv) &&
         same(a.poangVillkorProduktAktiv, b.poangVillkorProduktAktiv));
    need(same(a.poangVillkorSummaKrav, b.poangVillkorSummaKrav) &&
         same(a.poangVillkorProduktKrav, b.poangVillkorProduktKrav));
    need(same(a.poangVillkorProduktLagstTal, b.poangVillkorProduktLagstTal) &&
         same(a.poangVillkorProduktHogstTal, b.poangVillkorProduktHogstTal));
    need(same(a.poangVillkorProduktLagstNollor, b.poangVillkorProduktLagstNollor) &&
         same(a.poangVillkorProduktHogstNollor, b.poangVillkorProduktHogstNollor));
    need(same(a.startnrVillkorAktiv, b.startnrVillkorAktiv));
    need(same(a.ovrigaLika, b.ovrigaLika) && same(a.ovrigaUdda, b.ovrigaUdda) && same(a.ovrigaPar, b.ovrigaPar));
    if (a.singleRows) {
        need(a.rattningskod == b.rattningskod);
        need(same(a.hastPoang, b.hastPoang) && same(a.hastProcent, b.hastProcent));
        need(same(a.avdPoangSumma, b.avdPoangSumma));
        need(a.antalEnkelrader == b.antalEnkelrader && a.rader == b.rader);
    }
    need(same(a.gruppvillkorMedlem, b.gruppvillkorMedlem));
    need(same(a.gruppvillkorAktiv, b.gruppvillkorAktiv) && same(a.gruppvillkorGranser, b.gruppvillkorGranser));
    need(sameTexts(a.gruppvillkorGransText, b.gruppvillkorGransText));
    need(sameTexts(a.startNumberConditionComment, b.startNumberConditionComment));
    need(sameTexts(a.poangVillkorKommentar, b.poangVillkorKommentar));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const SystemFileParse first = parse(std::string(reinterpret_cast<const char*>(data), size));
    if (!first.content)
        return 0;
    const std::vector<std::string> saved = applyAndSave(*first.content);
    const SystemFileParse again = parse(bytesOf(saved));
    if (!again.content)
        __builtin_trap();  // what the program saves it must load
    const std::vector<std::string> savedAgain = applyAndSave(*again.content);
    if (savedAgain != saved)
        __builtin_trap();
    checkSameTables(*first.content, *again.content);
    return 0;
}
