/*
 * Drives the window TRadera, which lists the files of a folder and deletes the chosen one after a
 * question, against real files in a temporary folder. The fixture writes four files, links the
 * window's list controls and points them at that folder. The tests then select or type a name,
 * press Button1 and compare the dialog log, the disk and the list. Answers to dialogs are pushed
 * before the press that asks for them, since the press does not return until the dialog is
 * answered. One test leaves test mode to meet real message boxes.
 */
#include "platform/text/Utf8.h"
#include "platform/windows/Dialogs.h"
#include "core/Suddafil.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace sitrel;
using namespace sitrel::platform;

namespace {

class DeleteFileWindow : public ::testing::Test {
protected:
    // The dialog log and the script are not members of the fixture, so they are emptied here;
    // otherwise entries or unused answers of an earlier test could be counted in the next one.
    void SetUp() override
    {
        setTestMode(true);
        clearDialogLog();
        clearScript();
        dir = qs(sitrel::test::testTempDir()) + QStringLiteral("/filer");
        QDir().mkpath(dir + QStringLiteral("/undermapp"));
        for (const char* name : {"a.V5", "b.V5", "c.txt", "undermapp/d.V5"})
            touch(qs(name));
        // The files are on disk before setDirectory, so the first listing already finds them.
        window = std::make_unique<TRadera>();
        window->link();
        window->setDirectory(dir);
    }

    // WriteOnly truncates, so a file left by an earlier test gets the same content again and a
    // deleted one comes back. A failing ASSERT returns from this helper only; SetUp goes on with
    // the test marked as failed.
    void touch(const QString& name)
    {
        QFile f(dir + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("V5 v9 ur\r\n");
    }
    bool exists(const QString& name) const { return QFile::exists(dir + QLatin1Char('/') + name); }

    // Keeps the order of the rows, so comparisons with this list check the sorting as well as the
    // names.
    QStringList listed() const
    {
        QStringList out;
        for (int i = 0; i < window->FileListBox1->count(); ++i)
            out << window->FileListBox1->item(i)->text();
        return out;
    }

    // Fails unless exactly one row has the name, which also makes items[0] valid. Making the row
    // current is enough for the window to write the path into Edit1; no click is needed.
    void select(const QString& name)
    {
        const auto items = window->FileListBox1->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        window->FileListBox1->setCurrentItem(items[0]);
    }

    void pressRadera() { QTest::mouseClick(window->Button1, Qt::LeftButton); }

    QString dir;
    std::unique_ptr<TRadera> window;
};

TEST_F(DeleteFileWindow, StartsWithTheSystemFileMaskAndLinkedLists)
{
    EXPECT_EQ(window->Edit1->text(), QStringLiteral("*.V5"));
    ASSERT_EQ(window->FilterComboBox1->count(), 1);
    EXPECT_EQ(window->FilterComboBox1->itemText(0), QStringLiteral("Sitrel V5 (*.V5)"));
    // c.txt is kept out by the mask, d.V5 because it lies in the subfolder.
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("a.V5"), QStringLiteral("b.V5")}));
    EXPECT_EQ(window->Label1->text(), dir);

    // The drive box offers the root and the home folder.
    ASSERT_EQ(window->DriveComboBox1->count(), 2);
    EXPECT_EQ(window->DriveComboBox1->itemText(0), QStringLiteral("/"));
    EXPECT_EQ(window->DriveComboBox1->itemText(1), QDir::homePath());

    // Selecting a file writes its name with its folder into the edit.
    select(QStringLiteral("b.V5"));
    EXPECT_EQ(window->Edit1->text(), dir + QStringLiteral("/b.V5"));

    // Entering the subfolder through the folder list shows its files and path.
    const auto subs = window->DirectoryListBox1->findItems(QStringLiteral("undermapp"), Qt::MatchEndsWith);
    // The search by ending lets the row carry other text in front of the folder's name.
    ASSERT_EQ(subs.size(), 1);
    emit window->DirectoryListBox1->itemActivated(subs[0]);
    EXPECT_EQ(window->Label1->text(), dir + QStringLiteral("/undermapp"));
    EXPECT_EQ(listed(), QStringList{QStringLiteral("d.V5")});
    // The change of folder puts the mask back in place of the path to b.V5, so the edit no longer
    // names a file in the folder just left.
    EXPECT_EQ(window->Edit1->text(), QStringLiteral("*.V5"));

    // The drive box's root goes to "/".
    emit window->DriveComboBox1->activated(0);
    EXPECT_EQ(window->Label1->text(), QStringLiteral("/"));
}

TEST_F(DeleteFileWindow, MaskInTheEditDoesNothing)
{
    pressRadera();
    EXPECT_TRUE(dialogLog().empty());
    EXPECT_EQ(listed().size(), 2);
}

TEST_F(DeleteFileWindow, OnlyOkOfTheQuestionDeletes)
{
    // Closing the box must count as a no, just like Cancel. Each turn clears the log, so the size
    // 1 below is the question of that turn alone.
    for (Answer answer : {Answer::Cancel, Answer::Closed}) {
        select(QStringLiteral("a.V5"));
        clearDialogLog();
        pushAnswer(answer);
        pressRadera();
        ASSERT_EQ(dialogLog().size(), 1u);
        EXPECT_EQ(dialogLog()[0].kind, DialogKind::OkCancel);
        EXPECT_EQ(dialogLog()[0].text, QStringLiteral("Ska filen  ") + dir + QStringLiteral("/a.V5 raderas?"));
        EXPECT_TRUE(exists(QStringLiteral("a.V5")));
        EXPECT_EQ(listed().size(), 2);
    }

    select(QStringLiteral("a.V5"));
    clearDialogLog();
    pushAnswer(Answer::Ok);
    pressRadera();
    EXPECT_FALSE(exists(QStringLiteral("a.V5")));
    EXPECT_TRUE(exists(QStringLiteral("b.V5")));
    // The test does not call setDirectory again: the window itself has to read the folder anew
    // after deleting.
    EXPECT_EQ(listed(), QStringList{QStringLiteral("b.V5")});
    ASSERT_EQ(dialogLog().size(), 1u);  // the question only, no error
}

TEST_F(DeleteFileWindow, TypedNameIsCheckedAskedAndDeletedAsTheSameSystemFile)
{
    // "c.txt" exists but is no system file, and there is no c.V5: nothing happens.
    window->Edit1->setText(QStringLiteral("c.txt"));
    pressRadera();
    EXPECT_TRUE(dialogLog().empty());
    EXPECT_TRUE(exists(QStringLiteral("c.txt")));

    // "b.txt" does not exist, but b.V5 does: the question names b.V5 and OK deletes it.
    window->Edit1->setText(QStringLiteral("b.txt"));
    pushAnswer(Answer::Ok);
    pressRadera();
    ASSERT_EQ(dialogLog().size(), 1u);
    // The name was typed without a folder, so the question shows none, unlike after a selection in
    // the list. The file deleted is still the one in the window's folder.
    EXPECT_EQ(dialogLog()[0].text, QStringLiteral("Ska filen  b.V5 raderas?"));
    EXPECT_FALSE(exists(QStringLiteral("b.V5")));
    EXPECT_TRUE(exists(QStringLiteral("c.txt")));
    EXPECT_TRUE(exists(QStringLiteral("a.V5")));
}

TEST_F(DeleteFileWindow, FileGoneBeforeTheOkGivesTheErrorAndTheListFollows)
{
    // Real boxes: the file is removed by someone else while the question is
    // open, so opening it after OK fails; the error box is answered with OK.
    setTestMode(false);
    select(QStringLiteral("a.V5"));
    QStringList boxes;
    // pressRadera blocks while a box is open, but the box runs its own event loop and that loop
    // serves the timer, so the lambda can act from inside the call.
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        boxes << box->text();
        // The first box is the question. Removing the file here puts the loss between the asking
        // and the OK.
        if (boxes.size() == 1)
            QFile::remove(dir + QStringLiteral("/a.V5"));
        for (QAbstractButton* b : box->buttons())
            if (b->text() == QStringLiteral("OK"))
                b->click();
    });
    answerer.start(10);
    pressRadera();
    answerer.stop();
    // Restored before the checks, since a failing ASSERT leaves the test at once and would keep
    // real boxes on for later tests.
    setTestMode(true);

    EXPECT_EQ(boxes, (QStringList{QStringLiteral("Ska filen  ") + dir + QStringLiteral("/a.V5 raderas?"),
                                  QStringLiteral("Något blev fel.")}));
    // Real boxes are logged too, so the log holds the same two entries as the texts read from the
    // screen.
    ASSERT_EQ(dialogLog().size(), 2u);
    EXPECT_EQ(dialogLog()[0].kind, DialogKind::OkCancel);
    EXPECT_EQ(dialogLog()[1].kind, DialogKind::Error);
    EXPECT_TRUE(exists(QStringLiteral("b.V5")));
    EXPECT_EQ(listed(), QStringList{QStringLiteral("b.V5")});
}

TEST_F(DeleteFileWindow, AvbrytClosesAndTheWindowLooksRight)
{
    window->showModeless();
    // The picture is only saved for looking at; nothing here compares it.
    window->grab().save(sitrel::test::shotFile("web-TRadera.png"));
    QTest::mouseClick(window->Button2, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
}

}  // namespace
