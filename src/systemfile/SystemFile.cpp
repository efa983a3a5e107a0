/*
 * Saves the current system to a text file, loads one back and shows it in the windows. A save
 * gathers window texts and switches into a SystemFileControls, has systemFileLines turn these and
 * the global tables into lines, and writes them. A load first parses the whole file into a
 * SystemFileContent of its own, and only then hands it to applySystemFile together with a
 * WindowLoadView, which does the painting. Many of the view's methods read the global tables
 * rather than the file content, so those tables must be filled before the methods run.
 */
#include "systemfile/SystemFile.h"

#include "platform/saves/DataFolder.h"
#include "platform/saves/RecoveryNotices.h"
#include "platform/saves/TextFile.h"
#include "platform/text/FilePath.h"
#include "platform/text/Utf8.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Guarded.h"
#include "platform/windows/WaitCursor.h"
#include "core/Globals.h"
#include "core/MainWindowControls.h"
#include "core/MarkDisplay.h"
#include "core/Settings.h"
#include "core/Windows.h"
#include "coupons/Reduc.h"
#include "coupons/Reserv.h"
#include "coupons/Reserves.h"
#include "groups/AbcdConditions.h"
#include "groups/AbcdRows.h"
#include "groups/CompositionList.h"
#include "groups/RankVisning.h"
#include "groups/RecountEngine.h"
#include "groups/Vinnare.h"
#include "conditions/CVillkor.h"
#include "conditions/Grpvlk.h"
#include "conditions/Radvlk.h"
#include "conditions/SystemBuild.h"
#include "startlists/Datavisa.h"
#include "singlerows/Infoutdeln.h"
#include "singlerows/ReducU.h"
#include "singlerows/Slumpis.h"
#include "systemfile/SystemFileFormat.h"
#include "systemfile/SystemFileLoad.h"

#include <QApplication>
#include <QString>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace sitrel {

using namespace platform;

namespace {

// The payout-interval edits show UtdelningLagst and UtdelningHogst. Their
// change handling takes the same values back and drops a built system, as
// when the player types them.
void showPayoutInterval()
{
    if (!Infoutd)
        return;
    Infoutd->Edit1->setText(QString::number(UtdelningLagst));
    Infoutd->Edit2->setText(QString::number(UtdelningHogst));
}

// The main window must exist here, while the start-list window may be absent and then gives an
// empty caption.
SystemFileControls currentControls()
{
    const MainWindowControls& m = *V65x;
    SystemFileControls c;
    c.mainCaption = toStd(m.windowTitle());
    c.dataCaption = Data ? toStd(Data->windowTitle()) : std::string();
    const ConditionSwitches switches = conditionSwitches();
    c.utdelningAktiv = switches.payout;
    c.vlkStartnr = switches.startNumbers;
    c.vlkVinstch = switches.points;
    c.vlkOvrigt = switches.otherRules;
    // Bounded by the table and by the grid, whichever is shorter. The writer counts the filled
    // cells of column 0 to find the length of the list: a heading and three compositions make four
    // cells, so it writes 3 and then rows 0 to 3.
    for (int r = 0; r <= AbcAntal && r < m.ABClista->rowCount(); ++r)
        for (int col = 0; col <= 2; ++col)
            c.abcLista[r][col] = toStd(m.ABClista->cells(col, r));
    // Written for a coupon system alone, and in this order; a load skips the three lines.
    c.pris = {toStd(m.Prisrader->text()), toStd(m.Prisavg->text()), toStd(m.Pristot->text())};
    return c;
}

// The main window's caption until block 7 gives the file's own.
QString defaultMainCaption()
{
    // The game date can come from a fetched page, so it is cleaned as outside text, unlike the
    // program's own version and address.
    return QStringLiteral("Sitrel för V5 version ") + qs(Programversion) + QString(10, QLatin1Char(' ')) +
           outsideText(SpelDatum) + QString(10, QLatin1Char(' ')) + qs(settings::webAddress());
}

// The window half of a load. The main window is taken to exist, but the other windows may not, so
// each method that uses one tests its pointer first and otherwise leaves that part out.
class WindowLoadView : public SystemFileLoadView {
public:
    void resetShown() override
    {
        MainWindowControls& m = *V65x;
        showPayoutInterval();
        m.CBUtdelning->setChecked(false);
        NollaRankVisning();
        m.Labelantalvlk->setText(QStringLiteral("Villkor, 0 st"));
        NollaAbcdVillkorRader();
        V65x->RaknaRaderInomRamen();
        m.NejPanel->setCaption(QStringLiteral("0 Nej"));
        m.LabelKup->setText(QStringLiteral("XX"));
    }

    void headerTaken(bool singleRows) override
    {
        V65x->setWindowTitle(defaultMainCaption());
        V65x->LReducgrad->setVisible(!singleRows);
        if (Gruppvillkor && Gruppvillkor->isVisible())
            Gruppvillkor->closeForm();
        // The single-row list of the system the file replaces has closed
        // already: resetShown's recount crossed the system out.
    }

    void VisaOreduceratProcent() override { sitrel::VisaOreduceratProcent(); }

    void payoutIntervalRead(bool aktiv) override
    {
        // The edits go first because their change handling runs at once; the switch from the file
        // is set last and so is what stands.
        showPayoutInterval();
        V65x->CBUtdelning->setChecked(aktiv);
    }

    void nameAndDateRead() override
    {
        V65x->Namn->setText(qs(SystemNamn));
        V65x->Datum->setText(qs(SystemDatum));
    }

    // The captions as the file has them, cleaned as text from outside: a
    // control character, a bidi control or a line break of a file never
    // reaches a caption. They are cut no shorter than the file's lines, so
    // that a caption saved again is the one read.
    void captionsRead(const std::string& mainCaption, const std::string& dataCaption) override
    {
        V65x->setWindowTitle(qs(boundedOutsideText(mainCaption, SystemFileMaxLineChars)));
        if (Data)
            Data->setWindowTitle(qs(boundedOutsideText(dataCaption, SystemFileMaxLineChars)));
    }

    void summaryRead() override { V65x->NejPanel->setCaption(qs(nejPanelText())); }

    void marksRead() override
    {
        FargaRankHuvud();
        FargaRankData();
    }

    void compositionListRead(const SystemFileContent& f) override
    {
        StringGrid* grid = V65x->ABClista;
        // Rows past the file's list are emptied, not left alone: with abcListade 3, rows 0 to 3
        // are filled and the rest cleared. A leftover row of the former system would be counted as
        // a composition by the next save.
        for (int r = 0; r <= AbcAntal; ++r)
            for (int col = 0; col <= 2; ++col)
                grid->setCells(col, r, r <= f.abcListade ? qs(f.abcLista[r][col]) : QString());
    }

    void abcdConditionsRead() override { VisaAbcdVillkorRader(); }

    void switchesRead(bool startnr, bool vinstch, bool ovrigt) override
    {
        V65x->VlkstartnrJA->setChecked(startnr);
        V65x->VlkvinstchJA->setChecked(vinstch);
        V65x->Vlkovrigt->setChecked(ovrigt);
    }

    void singleRowsRead(bool singleRows) override
    {
        // A coupon file has set the code back to 765, which the edit shows
        // too; its row count edit keeps its text.
        if (Slump)
            Slump->slumpedit->setText(QString::number(Rattningskod));
        // Without single rows the count shown elsewhere is left alone, as AntalEnkelrader then
        // describes no list.
        if (singleRows)
            showSingleRowCount(AntalEnkelrader);
        VisaReduceratProcent();
    }

    void groupConditionsRead() override
    {
        if (!Gruppvillkor)
            return;
        for (int n = 1; n <= MaxVillkor; ++n)
            for (int g = 1; g <= 3; ++g) {
                const bool medlem = GruppvillkorMedlem[g][n] == 1;
                // The file has one letter for each condition and group, "a" only when it was both
                // selectable and a member. A "b" does not tell which of the two was lacking, so
                // all are made selectable and membership alone follows the file.
                Gruppvillkor->setValbar(g, n, true);
                Gruppvillkor->setMedlem(g, n, medlem);
            }
        // The edits' change handling sets the bounds from their texts.
        for (int i = 0; i < 6; ++i)
            Gruppvillkor->setGransText(i, qs(GruppvillkorGransText[i]));
        // The switches come after the six bound texts, two for each group: group 2 has texts 2 and
        // 3.
        for (int g = 1; g <= 3; ++g)
            Gruppvillkor->setAktiv(g, GruppvillkorAktiv[g] == 1);
    }

    void recounted() override
    {
        // Repaints all 32 selectors, four groups with 0 to 7 winners each, since a recount can
        // change any of them.
        for (int g = 1; g <= 4; ++g)
            for (int k = 0; k <= 7; ++k)
                paintWinnersSelector(g, k);
        showMarkedHorses(countMarkedHorses());
        showRowsInFrame(RaderInomRamen);
        showRowsWithoutConditions(RaderUtanTillaggsvillkor);
        V65x->Labelantalvlk->setText(qs(abcdCountText()));
    }

    void conditionCountsShown() override
    {
        // Two different counts: the editor's heading gives the conditions in use, the main
        // window's label those that are active.
        if (Radvillkor)
            Radvillkor->Vlkrubrik->setText(QStringLiteral("Villkor på startnr, ") +
                                           QString::number(StartnrVillkorAnvandAntal) + QStringLiteral(" st"));
        V65x->Lsnvlk->setText(QString::number(StartnrVillkorAktivAntal));
    }

    void pointEditorFilled() override
    {
        if (!Chansvillkor)
            return;
        Chansvillkor->VisaPoangvillkor();
        Chansvillkor->FargaRankPoangvillkor();
    }

    void pointEditorHeadingShown() override
    {
        if (Chansvillkor) {
            Chansvillkor->VisaPoangvillkorRubrik();
            // The bounds shown are those of the condition the editor stands on,
            // PoangVillkorAktuellt, not of the first one in the file.
            Chansvillkor->SEMax->setValue(PoangVillkorSummaHogst[PoangVillkorAktuellt]);
            Chansvillkor->SEMin->setValue(PoangVillkorSummaLagst[PoangVillkorAktuellt]);
        }
        // Outside the test above, so the main window gets its count even when the editor does not
        // exist.
        V65x->Lvchvlk->setText(QString::number(PoangVillkorAktivAntal));
    }

    void message(const std::string& text) override { showMessage(qs(text)); }

    void VisaReservOrdning() override
    {
        // A mode outside 1..4 leaves the letter as it stands.
        if (ReservLage >= 1 && ReservLage <= 4)
            V65x->LabelRes->setText(qs(reserveModeLetter(ReservLage)));
        if (Reserver)
            Reserver->VisaReservOrdning();
    }

    void countLabelsSet() override
    {
        MainWindowControls& m = *V65x;
        if (EnkelraderFinns == 1) {
            m.LabelRadantal->setText(QString::number(AntalEnkelrader));
            m.LabelKup->setText(QStringLiteral("enkelrader"));
        } else {
            m.LabelRadantal->setText(QStringLiteral("x"));
            m.LabelKup->setText(QStringLiteral("x"));
        }
    }

    void rebuildCoupons(uint8_t kupongTyp) override
    {
        // The parser lets through only 0 and 1, so the else branch means type 1, the group
        // coupons.
        if (kupongTyp == 0)
            ReduceraRader(BuildMode::Build);
        else
            KonstrueraGruppkuponger();
    }

    void keptCouponsShown() override { RaknaKupongerOchPris(); }

    void startListOrdered() override
    {
        // The file holds a start list for legs 1 to 5 only, which is the range given here.
        if (Data)
            Data->placeRows(1, 5);
    }
};

}  // namespace

void SparaSystem()
{
    MainWindowControls& m = *V65x;
    const auto chosen = saveFileDialog(&m, m.SaveDialogRank);
    if (!chosen)
        return;
    // The whole list first, as the overwrite question comes after it.
    const std::vector<std::string> lines = systemFileLines(currentControls());
    // The path is used whole: a cut path would write another file.
    const std::string path = replaceExtension(toStd(*chosen), SystemFileExtension);
    // A no leaves the file, the dialog's file name and the saved mark as they were.
    if (!askReplace(path, Replaced::System))
        return;
    // A failed write throws, so the two lines below run only once the file is written. Moving the
    // mark up would let an unsaved system be replaced without a question.
    writeTextLines(path, lines);
    m.SaveDialogRank.fileName = qs(path);
    SystemSparat = 1;
}

void HamtaSystem()
{
    MainWindowControls& m = *V65x;
    const auto chosen = openFileDialog(&m, m.OpenDialogRank);
    if (!chosen)
        return;
    // The extension is replaced before the file is looked for, so picking "lopp.txt" opens
    // "lopp.V5", the name a save would have given it.
    const std::string path = replaceExtension(toStd(*chosen), SystemFileExtension);
    if (!fileExists(path)) {
        showInformation(QStringLiteral("Filen ") + qs(path) + QStringLiteral(" finns ej."));
        return;
    }
    // Set before the file is read, so the dialog keeps this name even when the file is then
    // refused.
    m.OpenDialogRank.fileName = qs(path);

    // The whole file is read and checked before anything changes. What the
    // recovery copies of the file say comes first, before anything of it is
    // shown: a file that may be half-written is loaded only when the player
    // says so.
    SystemFileParse parsed;
    std::optional<std::string> readError;
    std::vector<std::string> notices;
    std::vector<std::string> halfWritten;
    {
        // Gathers the notices that reading raises, so that they can be shown once the outcome is
        // known. The texts are copied out before the block ends and the catcher goes with it.
        LeftoverNoticeCatch caught;
        try {
            // The reader ends with the try block. The parsed content holds its own copies of the
            // texts, so it can be used afterwards.
            TextLineReader reader(path, SystemFileMaxBytes);
            parsed = parseSystemFile(reader);
        } catch (const FileReadError& e) {
            // Only a read failure arrives as an exception. A fault in the content is caught inside
            // parseSystemFile and comes back as parsed.refusal.
            readError = e.text();
        }
        notices = caught.texts();
        halfWritten = caught.halfWritten();
    }
    // With notices A and B, where B tells of a half-written file, a readable system shows A here
    // and keeps B for the question below. A refused one shows both, as no question will follow.
    const bool refused = readError || parsed.refusal;
    for (const std::string& notice : notices)
        if (refused || std::find(halfWritten.begin(), halfWritten.end(), notice) == halfWritten.end())
            showInformation(qs(notice));
    // Must come before the content is used: after a read error parsed holds neither a refusal nor
    // any content.
    if (readError) {
        showInformation(qs(TextSystemNotLoaded) + QLatin1Char('\n') + outsideText(*readError));
        return;
    }
    if (parsed.refusal) {
        showInformation(qs(parsed.refusal->message()));
        return;
    }
    if (!halfWritten.empty()) {
        QString question;
        for (const std::string& notice : halfWritten)
            question += qs(notice) + QLatin1Char('\n');
        // Any answer but Yes, closing the box included, keeps the current system.
        if (askYesNo(question + QStringLiteral("Ska systemet hämtas ändå?")) != Answer::Yes)
            return;
    }
    WindowLoadView view;
    // The content is set here, since the parser returns either a refusal or a content and the
    // refusals have left above. This is the first step that changes the current system.
    applySystemFile(*parsed.content, view);
}

void mainwindow::Button9Click()
{
    WaitCursor wait;
    // Cleared before the file dialog, so it stays 0 even when the player cancels the save.
    OmgangSparad = 0;
    SparaSystem();
}

void mainwindow::Button8Click()
{
    const bool systemExists = KupongsystemFinns == 1 || EnkelraderFinns == 1;
    // A system marked saved, or no built system at all, goes straight to the load.
    if (systemExists && SystemSparat == 0) {
        // Yes saves first, and both answers go on to the load. If the write throws, the exception
        // leaves this method before anything is replaced.
        if (askYesNo(QStringLiteral("Ska systemet sparas innan nytt system hämtas in?")) == Answer::Yes)
            SparaSystem();
    }
    WaitCursor wait;
    HamtaSystem();
}

}  // namespace sitrel
