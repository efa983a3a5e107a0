// The windows a load writes into, seen in a fresh program: a system is saved
// here, a program of its own loads it and writes down what those windows
// show, and the test holds that against the saved system.
#include "platform/saves/TextFile.h"
#include "platform/text/Style.h"
#include "platform/text/Utf8.h"
#include "platform/windows/Dialogs.h"
#include "core/Globals.h"
#include "core/Windows.h"
#include "coupons/CouponList.h"
#include "coupons/Reduc.h"
#include "coupons/Reserv.h"
#include "startlists/Datavisa.h"
#include "singlerows/Infoutdeln.h"
#include "singlerows/Procent.h"
#include "singlerows/ReducU.h"
#include "singlerows/SingleRowBuilder.h"
#include "singlerows/Slumpis.h"
#include "singlerows/StakeDisplays.h"
#include "systemfile/FileLayout.h"
#include "systemfile/LoadAndSaveChild.h"
#include "systemfile/SystemFileFormat.h"
#include "grading/Chans.h"
#include "app/Huvf.h"
#include "support/MainWindowDriver.h"
#include "support/ProgramFixture.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using namespace sitrel;
using namespace sitrel::test;

namespace {

// Used both by the child that writes the dump and by the tests that look values up, so the names
// agree: leg 1, start number 2 of "oF" is "oF.1.2".
std::string key(const char* name, int a, int b)
{
    return std::string(name) + "." + std::to_string(a) + "." + std::to_string(b);
}

// What the windows that a load refreshes show, one "name=value" a line.
std::vector<std::string> shownByLoadedWindows()
{
    // Runs in the child; loadedInFreshProgram splits the lines again in the parent. A control
    // added here can be checked there under the same name.
    std::vector<std::string> out;
    auto put = [&out](const std::string& k, const QString& v) { out.push_back(k + "=" + platform::toStd(v)); };
    // isHidden tells whether the control itself was hidden. isVisible would also be false for a
    // control whose window is not open.
    auto shown = [](const QWidget* w) { return w->isHidden() ? QStringLiteral("hidden") : QStringLiteral("shown"); };
    put("Edit1", Infoutd->Edit1->text());
    put("Edit2", Infoutd->Edit2->text());
    put("slumpedit", Slump->slumpedit->text());
    put("Rattningskod", QString::number(Rattningskod));
    put("EditNRader", Chans->EditNRader->text());
    put("LabelRes", V65x->LabelRes->text());
    for (int L = 1; L <= 7; ++L)
        for (int n = 1; n <= 15; ++n) {
            put(key("oF", L, n), ReduceraF->o[L][n]->text());
            put(key("oP", L, n), Procent->o[L][n]->text());
            put(key("r", L, n), ReduceraF->r[L][n]->text());
            put(key("R", L, n), Reserver->R[L][n]->text());
            put(key("Rcolor", L, n), Reserver->R[L][n]->color().name());
            // Stake order is seen in where a row lies, not in its text, so its y position is
            // written down. The rows are read for legs 1 to 5.
            if (L <= 5)
                put(key("rowY", L, n), QString::number(Data->Row[L][n]->y()));
        }
    const MainWindowControls& m = *V65x;
    put("LabelKup", m.LabelKup->text());
    put("LabelRadantal", m.LabelRadantal->text());
    put("LReducgrad", m.LReducgrad->text());
    // Text and visibility share one value, so the tests expect the text followed by " shown".
    put("Prisrader", m.Prisrader->text() + QLatin1Char(' ') + shown(m.Prisrader));
    put("Prisavg", m.Prisavg->text() + QLatin1Char(' ') + shown(m.Prisavg));
    put("Pristot", m.Pristot->text() + QLatin1Char(' ') + shown(m.Pristot));
    put("Pris1", shown(m.Pris1));
    put("LKupongerefterreduc", Reducera->LKupongerefterreduc->text());
    put("LRaderefterreduc", Reducera->LRaderefterreduc->text());
    put("LReducprocent", Reducera->LReducprocent->text());
    return out;
}

}  // namespace

class LoadedWindows : public ProgramFixture {};

// Run by the tests below in a process of its own: in a fresh program the
// player has typed into the payout, seed and row-count edits; then
// SITREL_LOADED_IN is loaded and what the windows show is written to
// SITREL_LOADED_OUT.
TEST_F(LoadedWindows, Child)
{
    const char* in = std::getenv("SITREL_LOADED_IN");
    const char* out = std::getenv("SITREL_LOADED_OUT");
    // In a run of the whole test program the variables are not set, and the test skips instead of
    // failing.
    if (!in || !out)
        GTEST_SKIP() << "run by the loaded-window tests";
    // Typed before the load and different from what the tests expect of the file, so a value the
    // load replaces can be told from one it leaves alone.
    Infoutd->Edit1->setText(QStringLiteral("5"));
    Infoutd->Edit2->setText(QStringLiteral("6"));
    Slump->slumpedit->setText(QStringLiteral("12"));
    Chans->EditNRader->setText(QStringLiteral("999"));
    // Shows that typing the seed reached the table, so a later 765 or 4321 comes from the load.
    ASSERT_EQ(Rattningskod, 12);
    // The answer must be queued before the click, since the file dialog is answered while the
    // click is being handled.
    platform::pushFileAnswer(platform::qs(in));
    QTest::mouseClick(V65x->Button8, Qt::LeftButton);
    // Texts shown in boxes go to stderr with a fixed prefix, by which the parent picks them out of
    // the other output.
    for (const QString& t : platform::shownTexts())
        std::fprintf(stderr, "shown: %s\n", t.toUtf8().constData());
    platform::writeTextLines(out, shownByLoadedWindows());
}

namespace {

// The saved file loaded by a fresh program: what its windows show, by name.
std::map<std::string, std::string> loadedInFreshProgram(const std::string& saved, QStringList* shownInChild)
{
    // The dump lies beside the saved file, so systems saved under different names do not overwrite
    // each other's.
    const std::string dump = saved + ".shown";
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SITREL_LOADED_IN"), platform::qs(saved));
    env.insert(QStringLiteral("SITREL_LOADED_OUT"), platform::qs(dump));
    // Taken out of the child's copy of the environment, so that the child does not take over this
    // process's data folder. The parent's own environment stays as it is.
    env.remove(QStringLiteral("LOCALAPPDATA"));
    child.setProcessEnvironment(env);
    // The filter is the full name of one test, so the child does not run the tests that start
    // children.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=LoadedWindows.Child")});
    EXPECT_TRUE(child.waitForFinished(120000));
    const QString err = QString::fromUtf8(child.readAllStandardError());
    // "shown: " is seven characters, which mid(7) cuts off. The texts are appended, and
    // shownInChild must not be null.
    for (const QString& l : err.split(QLatin1Char('\n')))
        if (l.startsWith(QStringLiteral("shown: ")))
            shownInChild->push_back(l.mid(7));
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
    std::map<std::string, std::string> values;
    // At most 1 << 20 = 1048576 bytes are read.
    for (const std::string& l : platform::readTextLines(dump, platform::ReadLimits{1 << 20})) {
        // Split at the first '=', so a value may hold further ones, and leading blanks stay:
        // "oF.1.2=   7" gives "   7". Lines without '=' are passed over.
        const auto eq = l.find('=');
        if (eq != std::string::npos)
            values[l.substr(0, eq)] = l.substr(eq + 1);
    }
    return values;
}

void save(const std::string& path)
{
    platform::pushFileAnswer(platform::qs(path));
    QTest::mouseClick(V65x->Button9, Qt::LeftButton);
}

// The row shares as the two share columns write them.
std::string sharesText(int32_t v)
{
    // Three blanks go before one digit but one before two: 7 gives "   7", 42 gives " 42" and 100
    // stands alone. The one-digit text is thus four characters long, not three.
    const std::string d = std::to_string(v);
    return d.size() == 1 ? "   " + d : d.size() == 2 ? " " + d : d;
}

std::string colorName(const QColor& c) { return platform::toStd(c.name()); }

}  // namespace

TEST_F(LoadedWindows, CouponSystemShowsPayoutSharesReservesCountsAndStakeOrder)
{
    typeOver(Infoutd->Edit1, QStringLiteral("2500"));
    typeOver(Infoutd->Edit2, QStringLiteral("900000"));
    // Shows that typing into the edit set the bound itself, which is what the save has to write.
    ASSERT_EQ(UtdelningLagst, 2500);
    // Leg 1: start number 4 has the highest stake but is scratched in the
    // loaded track slot, so it goes last; leg 2 orders 5 before 2.
    const int32_t stakes1[16] = {0, 35, 10, 40, 60};
    for (int n = 1; n <= 4; ++n)
        StreckProcent[1][n] = stakes1[n];
    StreckProcent[2][5] = 50;
    StreckProcent[2][2] = 20;
    StartStruken[1][4] = 1;
    for (int n = 1; n <= 5; ++n)
        HastFinns[1][n] = HastFinns[2][n] = 1;

    // Leg 1: 1 and 2 in A, 3 in B; leg 3: 1 and 2 in A, 3 in C.
    markLegs({leg(2, 1), leg(1, 1), leg(2, 0, 1), leg(1, 1, 1), leg(1, 1)});
    pressListCell(2, 2);
    pressFlerkupong();
    ASSERT_EQ(KupongsystemFinns, 1);
    // One coupon is toggled so that the counts compared later depend on the kept marks being
    // loaded, not just on the number of coupons.
    ASSERT_TRUE(toggleCoupon(1));
    // Read after the toggle: these are the texts the child's windows must show after the load.
    const CouponListTexts kept = couponListTexts();

    for (int L = 1; L <= 7; ++L)
        for (int n = 1; n <= 15; ++n)
            ProcentPerHast[L][n] = (13 * L + 7 * n) % 100;
    ProcentPerHast[1][1] = 100;
    ProcentPerHast[1][2] = 7;
    ProcentPerHast[1][3] = 42;
    ReservLage = ReservLageKod::ValdOrdning;
    for (int k = 1; k <= 15; ++k) {
        // Leg 1 is turned round: label 1 gets 15, label 13 gets 3 and label 15 gets 1. The other
        // legs keep their order, which the check of leg 3 relies on.
        ReservNr[1][k] = static_cast<uint8_t>(16 - k);
        ReservOrdning[1][k] = static_cast<uint8_t>(16 - k);
    }
    const std::string saved = tempPath("kuponger.V5");
    save(saved);

    QStringList shown;
    // Not const, because operator[] on a map may insert. A name the dump lacks gives an empty
    // string, so the comparison fails instead of throwing.
    auto v = loadedInFreshProgram(saved, &shown);
    EXPECT_TRUE(shown.isEmpty()) << platform::toStd(shown.join(QLatin1Char('|')));

    EXPECT_EQ(v["Edit1"], "2500");
    EXPECT_EQ(v["Edit2"], "900000");
    // A coupon file sets the seed code back to 765 and leaves the row count typed.
    EXPECT_EQ(v["slumpedit"], "765");
    EXPECT_EQ(v["Rattningskod"], "765");
    EXPECT_EQ(v["EditNRader"], "999");

    EXPECT_EQ(v["oF.1.1"], "100");
    EXPECT_EQ(v["oF.1.2"], "   7");
    EXPECT_EQ(v["oF.1.3"], " 42");
    for (int L = 1; L <= 7; ++L)
        for (int n = 1; n <= 15; ++n) {
            EXPECT_EQ(v[key("oF", L, n)], sharesText(ProcentPerHast[L][n])) << L << " " << n;
            EXPECT_EQ(v[key("oP", L, n)], sharesText(ProcentPerHast[L][n])) << L << " " << n;
        }

    EXPECT_EQ(v["LabelRes"], "V");
    // Leg 1 in reverse: 15 (unmarked), ..., 3 (B), 2 and 1 (A).
    EXPECT_EQ(v["R.1.1"], "15");
    // A label's colour follows the group of the start number it shows, not its place: white for
    // none, yellow for B, fuchsia for A and aqua for C.
    EXPECT_EQ(v["Rcolor.1.1"], colorName(platform::clWhite));
    EXPECT_EQ(v["R.1.13"], "3");
    EXPECT_EQ(v["Rcolor.1.13"], colorName(platform::clYellow));
    EXPECT_EQ(v["R.1.15"], "1");
    EXPECT_EQ(v["Rcolor.1.15"], colorName(platform::clFuchsia));
    EXPECT_EQ(v["R.3.3"], "3");
    EXPECT_EQ(v["Rcolor.3.3"], colorName(platform::clAqua));

    EXPECT_EQ(v["LabelKup"], kept.keptCoupons);
    EXPECT_EQ(v["LabelRadantal"], kept.keptRows);
    EXPECT_EQ(v["LReducgrad"], kept.percent);
    EXPECT_EQ(v["Prisrader"], kept.keptRows + " shown");
    EXPECT_EQ(v["Prisavg"], kept.fees + " shown");
    EXPECT_EQ(v["Pristot"], kept.total + " shown");
    EXPECT_EQ(v["Pris1"], "shown");
    EXPECT_EQ(v["LKupongerefterreduc"], kept.keptCoupons);
    EXPECT_EQ(v["LRaderefterreduc"], kept.keptRows);
    EXPECT_EQ(v["LReducprocent"], kept.percent);

    // A smaller y lies higher up, so EXPECT_LT(y(1, 3), y(1, 1)) says that 3 stands above 1. stoi
    // throws if the name is not in the dump.
    auto y = [&v](int L, int n) { return std::stoi(v[key("rowY", L, n)]); };
    EXPECT_LT(y(1, 3), y(1, 1));
    EXPECT_LT(y(1, 1), y(1, 2));
    // Start numbers without stake are held only between 2 and the scratched 4; their order among
    // themselves is left open.
    for (int n = 5; n <= 15; ++n) {
        EXPECT_LT(y(1, 2), y(1, n)) << n;
        EXPECT_LT(y(1, n), y(1, 4)) << n;
    }
    EXPECT_LT(y(2, 5), y(2, 2));
    // Start number 1 of leg 2 has no stake and so comes after 5 (50) and 2 (20).
    EXPECT_LT(y(2, 2), y(2, 1));
}

TEST_F(LoadedWindows, SingleRowSystemShowsItsSeedCodeRowCountAndRowShares)
{
    markLegs({leg(2, 1), leg(1, 1), leg(2, 0), leg(1, 1, 1), leg(1, 1)});
    for (int L = 1; L <= 5; ++L)
        for (int n = 1; n <= 3; ++n)
            HastPoang[L][n] = static_cast<uint8_t>(10 * n);
    // Neither the 12 typed in the child nor the 765 of a coupon file, so it can only come from the
    // saved system.
    Rattningskod = 4321;
    SingleRowSettings s;
    s.normal = false;
    EnkelraderOnskade = 20;
    const auto res = buildSingleRows(s, {}, {});
    ASSERT_EQ(res.outcome, SingleRowOutcome::Built) << res.message;
    // Needed before the checks below, which compare the child's shares with EnkelradProcent in
    // this process.
    ASSERT_TRUE(computeSingleRowShares());
    const std::string saved = tempPath("enkelrader.V5");
    save(saved);

    QStringList shown;
    auto v = loadedInFreshProgram(saved, &shown);
    EXPECT_TRUE(shown.isEmpty()) << platform::toStd(shown.join(QLatin1Char('|')));

    EXPECT_EQ(v["slumpedit"], "4321");
    EXPECT_EQ(v["Rattningskod"], "4321");
    // Compared with the number of rows actually built, which need not be the 20 asked for.
    EXPECT_EQ(v["EditNRader"], std::to_string(AntalEnkelrader));
    EXPECT_EQ(v["LabelKup"], "enkelrader");
    // The typed payout bounds give way to the file's.
    EXPECT_EQ(v["Edit1"], "0");
    EXPECT_EQ(v["Edit2"], "100000000");
    int nonZero = 0;
    for (int L = 1; L <= 7; ++L)
        for (int n = 1; n <= 15; ++n) {
            EXPECT_EQ(v[key("r", L, n)], std::to_string(EnkelradProcent[L][n])) << L << " " << n;
            if (EnkelradProcent[L][n] != 0)
                ++nonZero;
        }
    // Guards against a comparison of zeros with zeros. More than seven shares over seven legs also
    // means that at least one leg has its rows spread over two start numbers.
    EXPECT_GT(nonZero, 7);
}

// A reserve label whose start number is 0 loads, shows "0" on white (its
// start number has no group), and is saved back as 0.
TEST_F(LoadedWindows, ReserveLabelWithoutAHorseShowsZeroOnWhiteAndSavesBack)
{
    markLegs({leg(2, 1), leg(1, 1), leg(1, 0), leg(1, 0), leg(1, 0)});
    const std::string saved = tempPath("reserv-noll.V5");
    save(saved);
    auto lines = platform::readTextLines(saved, platform::ReadLimits{SystemFileMaxBytes});
    // Found in two steps: block 13 starts at 2196 whatever the system holds, and its first line
    // gives m, which moves the later blocks by 3 * m. Without coupons block 18 then starts at 7864
    // + 3 * m.
    const int m = std::stoi(lines.at(static_cast<std::size_t>(layoutOf({}).start[13] - 1)));
    const int block18 = layoutOf({m}).start[18];
    // Leg 1: label 1 shows start number 1 (group A); make it and label 5 (start number 5) show 0.
    for (int label : {1, 5})
        lines.at(static_cast<std::size_t>(block18 - 1 + 3 * (label - 1) + 1)) = "0";
    platform::writeTextLines(saved, lines);

    QStringList shown;
    auto v = loadedInFreshProgram(saved, &shown);
    EXPECT_TRUE(shown.isEmpty()) << platform::toStd(shown.join(QLatin1Char('|')));
    EXPECT_EQ(v["R.1.1"], "0");
    EXPECT_EQ(v["Rcolor.1.1"], colorName(platform::clWhite));
    EXPECT_EQ(v["R.1.5"], "0");
    // The untouched label between the two still shows its number in the colour of group A, so the
    // zeros have not shifted the lines around them.
    EXPECT_EQ(v["R.1.2"], "2");
    EXPECT_EQ(v["Rcolor.1.2"], colorName(platform::clFuchsia));

    const std::string again = tempPath("reserv-noll-igen.V5");
    // A second child loads the same file and saves it under another name, so the zeros pass
    // through the tables of a program that did not write them.
    loadAndSaveInFreshProgram(saved, again, &shown);
    EXPECT_TRUE(shown.isEmpty()) << platform::toStd(shown.join(QLatin1Char('|')));
    const auto b = platform::readTextLines(again, platform::ReadLimits{SystemFileMaxBytes});
    // The same indices as where the zeros were put in: the composition count has not changed, so
    // block 18 starts at the same line.
    EXPECT_EQ(b.at(static_cast<std::size_t>(block18)), "0");
    EXPECT_EQ(b.at(static_cast<std::size_t>(block18 + 12)), "0");
}
