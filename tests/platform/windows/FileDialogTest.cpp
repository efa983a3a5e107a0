// The file dialog as the player sees it: its list names types from the file
// names alone, so nothing in a folder can block it, and shows sizes and dates
// in Swedish.
#include "platform/text/Utf8.h"
#include "platform/windows/Dialogs.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLocale>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sys/stat.h>
#include <sys/types.h>

using namespace sitrel::platform;

namespace {

struct Row {
    QString size, type, date;
};

// The rows of the dialog's detail list once it has listed the folder (the
// listing comes through the event loop). Waits on the list, never longer
// than the test's own limit.
std::map<QString, Row> listedRows(QFileDialog& dlg, const QStringList& names)
{
    std::map<QString, Row> rows;
    auto* view = dlg.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view || !view->model())
        return rows;
    QAbstractItemModel* model = view->model();
    const QDeadlineTimer deadline(sitrel::test::HangCeilingMs);
    while (!deadline.hasExpired()) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        rows.clear();
        const QModelIndex root = view->rootIndex();
        for (int r = 0; r < model->rowCount(root); ++r) {
            const QString name = model->index(r, 0, root).data().toString();
            rows[name] = Row{model->index(r, 1, root).data().toString(), model->index(r, 2, root).data().toString(),
                             model->index(r, 3, root).data().toString()};
        }
        bool all = true;
        for (const QString& n : names)
            all = all && rows.count(n) && !rows[n].type.isEmpty() && !rows[n].date.isEmpty();
        if (all)
            break;
    }
    return rows;
}

void writeFile(const QString& path, const QByteArray& bytes, const QDateTime& modified)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
}

}  // namespace

// A file's content never decides its type: a PDF without an extension is no
// PDF to the list, a ".txt" of binary bytes is a text document. A FIFO and a
// file that blocks on reading lie in the folder; the dialog still lists it.
TEST(FileDialog, NamesTypesFromFileNamesAloneAndNeverOpensAFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDateTime when(QDate(2026, 12, 15), QTime(3, 57, 12));
    writeFile(dir.filePath(QStringLiteral("utskrift")), QByteArrayLiteral("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n"),
              when);
    writeFile(dir.filePath(QStringLiteral("bild.txt")), QByteArrayLiteral("\x89PNG\r\n\x1a\n\0\0\0\rIHDR"), when);
    writeFile(dir.filePath(QStringLiteral("system.V5")), QByteArray(1500, 'x'), when);
    // Nothing ever writes into the FIFO: a dialog that opened it to read
    // would wait for good.
    ASSERT_EQ(mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("ror"))).constData(), 0600), 0);

    FileDialogOptions o;
    o.initialDir = dir.path();
    o.filter = QStringLiteral("Alla filer (*)|*");
    const std::unique_ptr<QFileDialog> dlg = makeFileDialog(false, nullptr, o);
    dlg->setViewMode(QFileDialog::Detail);
    dlg->setFilter(dlg->filter() | QDir::System);  // the FIFO in the list too
    dlg->show();
    const QStringList names{QStringLiteral("utskrift"), QStringLiteral("bild.txt"), QStringLiteral("system.V5"),
                            QStringLiteral("ror")};
    const auto rows = listedRows(*dlg, names);
    for (const QString& n : names)
        ASSERT_TRUE(rows.count(n)) << toStd(n) << " not listed";

    EXPECT_EQ(rows.at(QStringLiteral("bild.txt")).type, QStringLiteral("vanligt textdokument"));
    EXPECT_FALSE(rows.at(QStringLiteral("utskrift")).type.contains(QStringLiteral("PDF")))
        << toStd(rows.at(QStringLiteral("utskrift")).type);
    EXPECT_EQ(rows.at(QStringLiteral("ror")).type, QStringLiteral("Okänd"));
    dlg->hide();
}

// Sizes and dates in Swedish whatever the machine's locale: a decimal comma
// and the date as year-month-day; every size, type and date whole in its
// column, not cut with an ellipsis.
TEST(FileDialog, ShowsSizesAndDatesInSwedish)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDateTime when(QDate(2026, 12, 15), QTime(3, 57, 12));
    writeFile(dir.filePath(QStringLiteral("anteckningar.txt")), QByteArray(1500, 'x'), when);
    writeFile(dir.filePath(QStringLiteral("utskrift.pdf")), QByteArray(33300, 'x'), when);
    FileDialogOptions o;
    o.initialDir = dir.path();
    const std::unique_ptr<QFileDialog> dlg = makeFileDialog(false, nullptr, o);
    dlg->setViewMode(QFileDialog::Detail);
    dlg->show();
    const QStringList names{QStringLiteral("anteckningar.txt"), QStringLiteral("utskrift.pdf")};
    const auto rows = listedRows(*dlg, names);
    for (const QString& n : names)
        ASSERT_TRUE(rows.count(n)) << toStd(n) << " not listed";
    const Row& r = rows.at(QStringLiteral("anteckningar.txt"));
    EXPECT_EQ(r.size, QStringLiteral("1,46 KiB"));
    EXPECT_EQ(r.date, QStringLiteral("2026-12-15 03:57"));
    EXPECT_EQ(r.type, QStringLiteral("vanligt textdokument"));
    EXPECT_EQ(rows.at(QStringLiteral("utskrift.pdf")).size, QStringLiteral("32,52 KiB"));
    EXPECT_EQ(rows.at(QStringLiteral("utskrift.pdf")).type, QStringLiteral("PDF-dokument"));
    auto* view = dlg->findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    QApplication::processEvents();
    const int textMargin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    const auto fits = [&](int column, const QString& text) {
        return view->header()->sectionSize(column) >= view->fontMetrics().horizontalAdvance(text) + textMargin;
    };
    for (const QString& n : names) {
        const Row& row = rows.at(n);
        EXPECT_TRUE(fits(1, row.size)) << toStd(row.size) << " in " << view->header()->sectionSize(1);
        EXPECT_TRUE(fits(2, row.type)) << toStd(row.type) << " in " << view->header()->sectionSize(2);
        EXPECT_TRUE(fits(3, row.date)) << toStd(row.date) << " in " << view->header()->sectionSize(3);
    }
    // The names keep the room the other columns leave.
    EXPECT_GT(view->header()->sectionSize(0), 100);
    dlg->hide();
}

// The program speaks Swedish whatever LANG says, while the player's own
// locale stays what QLocale::system() gives (the points file writes its
// decimals in it). Each locale runs the checks below in a child process
// started with that locale.
namespace {
constexpr char ChildMark[] = "SITREL_TEST_LOCALE_CHILD";
}

TEST(SwedishLocaleChild, StandardDialogsAndNumbersAreSwedish)
{
    if (!qEnvironmentVariableIsSet(ChildMark))
        GTEST_SKIP() << "runs in the child processes of SwedishWhateverTheLocale";
    const QString lang = qEnvironmentVariable("LANG");
    EXPECT_EQ(QLocale().name(), QStringLiteral("sv_SE"));
    EXPECT_EQ(QLocale().toString(210.0, 'f', 2), QStringLiteral("210,00"));
    // The player's own locale is untouched.
    EXPECT_EQ(QLocale::system().name(), lang == QStringLiteral("C") ? QStringLiteral("C") : QStringLiteral("en_US"));
    EXPECT_EQ(QLocale::system().decimalPoint(), QStringLiteral("."));
    // The C library's numbers too: what the program writes into its files.
    EXPECT_EQ(QByteArray::number(1.5), QByteArrayLiteral("1.5"));
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.2f", 210.0);
    EXPECT_STREQ(buf, "210.00");

    // The print dialog's page measures carry a decimal comma: its properties
    // (a modal dialog of its own, read and closed from inside its loop).
    const std::unique_ptr<QPrintDialog> dlg = makePrinterDialog(nullptr);
    ASSERT_NE(dlg, nullptr);
    auto* properties = dlg->findChild<QPushButton*>(QStringLiteral("properties"));
    ASSERT_NE(properties, nullptr);
    QStringList measures;
    QTimer::singleShot(0, dlg.get(), [&] {
        for (QDoubleSpinBox* m : dlg->findChildren<QDoubleSpinBox*>())
            measures << m->objectName() + QLatin1Char('=') + m->text();
        for (QDialog* d : dlg->findChildren<QDialog*>())
            if (d->isVisible())
                d->reject();
    });
    properties->click();
    ASSERT_FALSE(measures.isEmpty());
    for (const QString& m : measures)
        EXPECT_TRUE(m.contains(QLatin1Char(',')) && !m.contains(QLatin1Char('.'))) << toStd(m);
}

TEST(FileDialog, SwedishWhateverTheLocale)
{
    for (const char* lang : {"C", "en_US.UTF-8"}) {
        SCOPED_TRACE(lang);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* var : {"LANG", "LC_ALL", "LC_NUMERIC", "LC_TIME", "LC_MESSAGES"})
            env.insert(qs(var), qs(lang));
        env.remove(QStringLiteral("LANGUAGE"));
        env.insert(qs(ChildMark), QStringLiteral("1"));
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=SwedishLocaleChild.*:FileDialog.ShowsSizesAndDatesInSwedish")});
        ASSERT_TRUE(child.waitForFinished(120000));
        const QString out = QString::fromUtf8(child.readAll());
        EXPECT_EQ(child.exitCode(), 0) << toStd(out);
        EXPECT_TRUE(out.contains(QStringLiteral("[       OK ] SwedishLocaleChild.StandardDialogsAndNumbersAreSwedish")))
            << toStd(out);
        EXPECT_TRUE(out.contains(QStringLiteral("[       OK ] FileDialog.ShowsSizesAndDatesInSwedish"))) << toStd(out);
    }
}
