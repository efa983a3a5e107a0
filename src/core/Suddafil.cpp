#include "core/Suddafil.h"

#include "platform/saves/DataFolder.h"
#include "platform/text/FilePath.h"
#include "platform/text/Style.h"
#include "platform/text/Utf8.h"
#include "platform/windows/ControlFactory.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Guarded.h"
#include "core/Info.h"
#include "core/Windows.h"

#include <QDir>
#include <QFile>
#include <QSignalBlocker>

namespace sitrel {

namespace {

const QString FileFilter = QStringLiteral("Sitrel V5 (*.V5)|*.V5");
const QString Ext = QStringLiteral(".V5");

// The name with its extension made ".V5" (a ".v5" in another case is kept, so
// that the file listed is the file deleted). Only system files can go.
QString medSystemfilandelse(const QString& name)
{
    const std::string path = platform::toStd(name);
    if (platform::qs(platform::extensionOf(path)).compare(Ext, Qt::CaseInsensitive) == 0)
        return name;
    return platform::qs(platform::replaceExtension(path, platform::toStd(Ext)));
}

}  // namespace

TRadera::TRadera() : Form(QStringLiteral("TRadera"), 439, 241)
{
    using namespace platform;
    setWindowTitle(QStringLiteral("Radera sparade filer"));
    setDesignPosition(180, 160);
    setPosition(Position::Designed);
    setFormColor(clSilver);
    const ControlFactory f(this, QStringLiteral("Tahoma"), 11);

    f.label(QStringLiteral("LabelFilnamn"), 8, 6, 145, 15, QStringLiteral("Filnamn:"), ControlFactory::TopLeft);
    Edit1 = f.edit(QStringLiteral("Edit1"), 8, 22, 145, 21, QStringLiteral("*.V5"));
    FileListBox1 = f.listBox(QStringLiteral("FileListBox1"), 8, 48, 145, 128);

    f.label(QStringLiteral("LabelFilformat"), 8, 182, 145, 15, QStringLiteral("Filformat:"), ControlFactory::TopLeft);
    FilterComboBox1 = f.comboBox(QStringLiteral("FilterComboBox1"), 8, 198, 145, 22);
    FilterComboBox1->addItem(FileFilter.section(QLatin1Char('|'), 0, 0), FileFilter.section(QLatin1Char('|'), 1, 1));

    f.label(QStringLiteral("LabelKataloger"), 164, 6, 160, 15, QStringLiteral("Kataloger:"), ControlFactory::TopLeft);
    Label1 = f.label(QStringLiteral("Label1"), 164, 24, 160, 17, QString(), ControlFactory::TopLeft);
    DirectoryListBox1 = f.listBox(QStringLiteral("DirectoryListBox1"), 164, 48, 160, 128);

    f.label(QStringLiteral("LabelEnheter"), 164, 182, 160, 15, QStringLiteral("Enheter:"), ControlFactory::TopLeft);
    DriveComboBox1 = f.comboBox(QStringLiteral("DriveComboBox1"), 164, 198, 160, 22);
    DriveComboBox1->addItem(QStringLiteral("/"), QStringLiteral("/"));
    DriveComboBox1->addItem(QDir::homePath(), QDir::homePath());

    Button1 = f.button(QStringLiteral("Button1"), 340, 22, 89, 27, QStringLiteral("Radera"));
    Button2 = f.button(QStringLiteral("Button2"), 340, 57, 89, 27, QStringLiteral("Avbryt"));
    platform::connectGuarded(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    platform::connectGuarded(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });

    m_mask = FilterComboBox1->itemData(0).toString();
    setDirectory(QDir::homePath());
}

void TRadera::FormCreate()
{
    const QSize screen = platform::screenSize();
    if (screen.width() < 800)
        setScrollBarsVisible(true, true);
    else if (screen.width() > 800)
        moveForWideScreen();
}

void TRadera::link()
{
    if (!m_linked) {
        m_linked = true;
        // Drive box -> folder list.
        platform::connectGuarded(DriveComboBox1, &QComboBox::activated, this,
                                 [this](int index) { setDirectory(DriveComboBox1->itemData(index).toString()); });
        // Folder list -> file list and Label1.
        platform::connectGuarded(DirectoryListBox1, &QListWidget::itemActivated, this,
                                 [this](QListWidgetItem* item) { setDirectory(item->data(Qt::UserRole).toString()); });
        // File list -> Edit1.
        platform::connectGuarded(FileListBox1, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
            if (item)
                Edit1->setText(QDir(m_directory).filePath(item->text()));
        });
        // Filter box -> the file list's mask.
        platform::connectGuarded(FilterComboBox1, &QComboBox::currentIndexChanged, this, [this](int index) {
            m_mask = FilterComboBox1->itemData(index).toString();
            Edit1->setText(m_mask);
            fillFiles();
        });
    }
    refresh();
}

void TRadera::setDirectory(const QString& path)
{
    if (platform::pathKind(platform::toStd(path)) != platform::PathKind::Folder)
        return;
    m_directory = QDir(path).absolutePath();
    Label1->setText(m_directory);
    // The drive the folder lies on. The drive box acts on `activated`, which
    // only the player's choice sends, so this does not change the folder.
    const QString home = QDir::homePath();
    const bool inHome = m_directory == home || m_directory.startsWith(home + QLatin1Char('/'));
    DriveComboBox1->setCurrentIndex(inHome ? 1 : 0);
    Edit1->setText(m_mask);
    refresh();
}

void TRadera::refresh()
{
    fillDirectories();
    fillFiles();
}

void TRadera::fillDirectories()
{
    DirectoryListBox1->clear();
    // The ancestors from the root down, each indented one step more, then the subfolders.
    QStringList chain;
    for (QDir d(m_directory);;) {
        chain.prepend(d.absolutePath());
        if (d.isRoot() || !d.cdUp())
            break;
    }
    int depth = 0;
    for (const QString& p : chain) {
        const QString name = p == QLatin1String("/") ? p : platform::qs(platform::fileNameOf(platform::toStd(p)));
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + name, DirectoryListBox1);
        item->setData(Qt::UserRole, p);
        ++depth;
    }
    DirectoryListBox1->setCurrentRow(DirectoryListBox1->count() - 1);
    const QStringList subs =
        QDir(m_directory).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& s : subs) {
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + s, DirectoryListBox1);
        item->setData(Qt::UserRole, QDir(m_directory).filePath(s));
    }
}

void TRadera::fillFiles()
{
    // A refill is no choice of the player's: an item the clearing and filling
    // make current must not write its name into Edit1, which keeps the mask
    // or the name typed.
    const QSignalBlocker block(FileListBox1);
    FileListBox1->clear();
    QDir dir(m_directory);
    dir.setNameFilters(m_mask.split(QLatin1Char(';'), Qt::SkipEmptyParts));
    dir.setFilter(QDir::Files);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    FileListBox1->addItems(dir.entryList());
}

void TRadera::Button1Click()
{
    QString name = medSystemfilandelse(Edit1->text());
    const QString path = QDir(m_directory).absoluteFilePath(name);
    // Nothing to do while the edit shows the mask or names no file.
    if (!platform::fileExists(platform::toStd(path)))
        return;

    if (platform::askOkCancel(QStringLiteral("Ska filen  ") + name + QStringLiteral(" raderas?")) !=
        platform::Answer::Ok)
        return;

    // Only a file that opens for reading is deleted.
    QFile file(path);
    bool ok = file.open(QIODevice::ReadOnly);
    if (ok) {
        file.close();
        ok = platform::deleteFile(platform::toStd(path));
    }
    if (!ok)
        platform::showError(QStringLiteral("Något blev fel."));
    refresh();
}

void TRadera::Button2Click() { closeForm(); }

void KopplaRaderaFonster()
{
    if (auto* radera = qobject_cast<TRadera*>(Radera))
        radera->link();
}

}  // namespace sitrel
