// Every print of the program goes through one readiness step: on a machine
// without a printer each asks for its PDF file, asks before it writes over a
// file that is there, and after the printer dialog has chosen a PDF file asks
// at every later print before it replaces that file; a folder of the file's
// name is refused before any question. One row a print path.
#include "platform/print/Printer.h"
#include "platform/text/Utf8.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Form.h"
#include "core/Globals.h"
#include "core/Info.h"
#include "core/Windows.h"
#include "coupons/Streckford.h"
#include "startlists/ATGData.h"
#include "startlists/Datavisa.h"
#include "output/Fyllakup.h"
#include "output/Skrivaut.h"
#include "grading/EkonomiU.h"
#include "grading/Rettar2.h"
#include "support/ProgramFixture.h"
#include "support/RecordingPrinter.h"
#include "support/TableSystems.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace sitrel;
using namespace sitrel::test;
using namespace sitrel::platform;

namespace {

struct PrintPath {
    const char* what;
    std::function<Form*()> window;
    std::function<QAbstractButton*()> button;
    std::function<void()> somethingToPrint;
    std::function<void()> whenShown = [] {};
};

void aStartList()
{
    for (int L = 1; L <= 5; ++L)
        for (int n = 1; n <= 15; ++n) {
            HastFinns[L][n] = 1;
            HastNamn[L][n] = std::to_string(n) + " Häst " + std::to_string(L) + "-" + std::to_string(n);
        }
    StartlistaInlast = 1;
}

const PrintPath PrintPathCases[] = {
    {"the printout: Skriv", [] { return Skriva.get(); }, [] { return Skriva->Button2; }, exampleCouponSystem},
    {"paper coupons: Skriv", [] { return Fyllikup.get(); }, [] { return Fyllikup->Knappskriv; }, exampleCouponSystem},
    {"paper coupons: the test coupon", [] { return Fyllikup.get(); }, [] { return Fyllikup->Button4; }, [] {}},
    {"teletext start lists: Skriv", [] { return ATG.get(); }, [] { return ATG->Button1; }, aStartList},
    {"the start-list window: Skriv ut", [] { return Data.get(); }, [] { return Data->Button13; }, aStartList},
    {"the ledger: Skriv", [] { return Ekonomi.get(); }, [] { return Ekonomi->Button4; }, [] {}},
    {"the grading result: Skriv", [] { return Retta2.get(); }, [] { return Retta2->Button3; }, exampleCouponSystem,
     [] {
         // Graded, with the focus where "Rätta" left it: leaving a payout
         // field drops the grading.
         Retta2->Button1->setFocus();
         Rattad = 1;
     }},
    {"the stake spread: Skriv", [] { return Streckf.get(); }, [] { return Streckf->Button5; }, [] {}},
    {"the help: Skriv", [] { return Information.get(); }, [] { return Information->Button2; }, [] {}},
};

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

int pdfFilesAskedFor()
{
    int asked = 0;
    for (const ShownDialog& d : dialogLog())
        asked += d.kind == DialogKind::SaveFile && d.text.contains(QStringLiteral("*.pdf")) ? 1 : 0;
    return asked;
}

class PrintPaths : public ProgramFixture {
protected:
    RecordingPrinter printers;

    static void press(const PrintPath& path)
    {
        Form* w = path.window();
        w->show();
        QApplication::processEvents();
        path.whenShown();
        QTest::mouseClick(path.button(), Qt::LeftButton);
        w->hide();
    }
};

TEST_F(PrintPaths, EveryPrintAsksForItsPdfFileAndBeforeItReplacesOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray old = QByteArrayLiteral("gammal");
    int i = 0;
    for (const PrintPath& path : PrintPathCases) {
        SCOPED_TRACE(path.what);
        auto canvas = std::make_unique<QPrinterCanvas>(false);
        QPrinterCanvas* pdf = canvas.get();
        printers.installCanvas(std::move(canvas));
        path.somethingToPrint();
        const QString name = QStringLiteral("utskrift%1").arg(++i);
        const QString file = dir.filePath(name + QStringLiteral(".pdf"));
        const QString question = QStringLiteral("Ska filen ") + name + QStringLiteral(".pdf skrivas över?");
        const QString refusal = QStringLiteral("Filen ") + file + QStringLiteral(" kunde inte sparas. Det är en mapp.");

        // A folder of the file's name: refused before any question, and
        // nothing printed into it.
        ASSERT_TRUE(QDir().mkdir(file));
        clearDialogLog();
        pushFileAnswer(dir.filePath(name));
        press(path);
        EXPECT_EQ(shownTexts(), QStringList{refusal}) << toStd(shownTexts().join(QLatin1Char('|')));
        ASSERT_TRUE(QDir().rmdir(file)) << "the folder is no longer empty";

        // No printer: the print asks for its PDF file and writes it.
        clearDialogLog();
        pushFileAnswer(dir.filePath(name));
        press(path);
        EXPECT_EQ(pdfFilesAskedFor(), 1);
        EXPECT_TRUE(shownTexts().isEmpty()) << toStd(shownTexts().join(QLatin1Char('|')));
        EXPECT_TRUE(bytesOf(file).startsWith("%PDF"));

        // The same file again: asked before it is replaced, and kept on Nej.
        writeBytes(file, old);
        clearDialogLog();
        pushFileAnswer(file);
        pushAnswer(Answer::No);
        press(path);
        EXPECT_EQ(shownTexts(), QStringList{question});
        EXPECT_EQ(bytesOf(file), old);

        // The printer dialog chose the file: it asked itself before the first
        // print after it, so that one writes at once.
        pdf->setPdfFile(file);
        pushAnswer(Answer::Ok);
        ASSERT_TRUE(printerDialog(nullptr));
        clearDialogLog();
        press(path);
        EXPECT_EQ(pdfFilesAskedFor(), 0);
        EXPECT_TRUE(shownTexts().isEmpty()) << toStd(shownTexts().join(QLatin1Char('|')));
        EXPECT_TRUE(bytesOf(file).startsWith("%PDF"));

        // Every later print asks before it replaces the file.
        writeBytes(file, old);
        clearDialogLog();
        pushAnswer(Answer::No);
        press(path);
        EXPECT_EQ(shownTexts(), QStringList{question});
        EXPECT_EQ(bytesOf(file), old);
        clearDialogLog();
        pushAnswer(Answer::Yes);
        press(path);
        EXPECT_EQ(shownTexts(), QStringList{question});
        EXPECT_TRUE(bytesOf(file).startsWith("%PDF"));
        EXPECT_EQ(pendingAnswers(), 0);
        clearScript();

        // The printer dialog's answer was given for a file: a folder put
        // under its name since is refused as any other.
        pushAnswer(Answer::Ok);
        ASSERT_TRUE(printerDialog(nullptr));
        ASSERT_TRUE(QFile::remove(file));
        ASSERT_TRUE(QDir().mkdir(file));
        clearDialogLog();
        press(path);
        EXPECT_EQ(shownTexts(), QStringList{refusal}) << toStd(shownTexts().join(QLatin1Char('|')));
        EXPECT_TRUE(QDir(file).isEmpty());
    }
}

}  // namespace
