#include "platform/windows/Dialogs.h"

#include "platform/print/Printer.h"
#include "platform/saves/DataFolder.h"
#include "platform/saves/TextFile.h"
#include "platform/text/FilePath.h"
#include "platform/text/Translations.h"
#include "platform/text/Utf8.h"
#include "platform/windows/Desktop.h"
#include "platform/windows/DesktopChoice.h"
#include "platform/windows/Poll.h"
#include "platform/windows/Screen.h"
#include "platform/windows/WindowModel.h"

#include <QApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>

namespace sitrel::platform {

namespace {
std::deque<ScriptedAnswer> g_script;
std::vector<ShownDialog> g_log;
bool g_testMode = false;

// Takes the next scripted answer, if any.
bool takeScripted(ScriptedAnswer& out)
{
    if (g_script.empty())
        return false;
    out = g_script.front();
    g_script.pop_front();
    return true;
}

std::function<void(const ShownDialog&)> g_watcher;

void logShown(DialogKind kind, const QString& caption, const QString& text, Answer answer, bool scripted)
{
    g_log.push_back(ShownDialog{kind, caption, text, answer, scripted});
    if (g_watcher)
        g_watcher(g_log.back());
}

void warnUnscripted(const QString& what, const QString& text)
{
    std::fprintf(stderr, "[dialogs] unscripted %s answered by default: %s\n", qPrintable(what), qPrintable(text));
}

// A box or dialog belongs to the window the player works in (the window
// model's one rule), which it comes into sight over.
QWidget* dialogParent() { return WindowModel::instance().windowWorkedIn(nullptr); }

// The room a window manager's frame takes beside the caption: its icon, three
// buttons and their padding (120 pixels under Openbox at 100 dots per inch).
constexpr int CaptionFrameRoom = 130;

// The caption's width in the window manager's bold title font. That font is
// not Qt's to know; the wider of the box's own font and the system's title
// font stands in for it.
int captionWidth(const QWidget& w)
{
    int widest = 0;
    for (QFont f : {w.font(), QFontDatabase::systemFont(QFontDatabase::TitleFont)}) {
        f.setBold(true);
        widest = std::max(widest, QFontMetrics(f).horizontalAdvance(w.windowTitle()));
    }
    return widest;
}

// Shows a font style name in Swedish; the list keeps the font file's name,
// by which the dialog finds the font.
class SwedishStyleDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale&) const override
    {
        return swedishFontStyle(value.toString());
    }
};

// Qt's font dialog lays out the style's edit and list in the third column of
// its grid, under the style's heading.
void showSwedishStyleNames(QFontDialog& dlg)
{
    auto* grid = qobject_cast<QGridLayout*>(dlg.layout());
    if (!grid)
        return;
    const auto widgetAt = [grid](int row, int column) -> QWidget* {
        QLayoutItem* item = grid->itemAtPosition(row, column);
        return item ? item->widget() : nullptr;
    };
    if (auto* list = qobject_cast<QListView*>(widgetAt(2, 2)))
        list->setItemDelegate(new SwedishStyleDelegate(list));
    if (auto* edit = qobject_cast<QLineEdit*>(widgetAt(1, 2))) {
        // The edit only shows the style chosen in the list.
        QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& text) {
            const QString swedish = swedishFontStyle(text);
            if (swedish != text)
                edit->setText(swedish);
        });
        edit->setText(swedishFontStyle(edit->text()));
    }
}

// The font the system draws for `initial`, named as the dialog lists it: a
// family the system lacks ("System", "Tahoma") or a style it names otherwise
// ("Book" or "Condensed" for a plain face) would leave the dialog on its first
// family's first style ("Bold Oblique"), so that OK alone would change the
// font. The style is the family's listed style of the same slant and the
// nearest weight.
QFont fontAsDrawn(const QFont& initial)
{
    const QFontInfo drawn(initial);
    QFont f(initial);
    f.setFamily(drawn.family());
    QString best;
    int bestDistance = 0;
    for (const QString& style : QFontDatabase::styles(drawn.family())) {
        // As the dialog makes the font of a style.
        const QFontInfo styled(QFontDatabase::font(drawn.family(), style, 10));
        if (styled.italic() != drawn.italic())
            continue;
        const int distance = std::abs(styled.weight() - drawn.weight());
        if (best.isEmpty() || distance < bestDistance) {
            best = style;
            bestDistance = distance;
        }
    }
    if (!best.isEmpty())
        f.setStyleName(best);
    return f;
}

// Qt sizes a message box to its layout, wrapping lines past 500 pixels, and
// leaves room for the caption by its own guess of the title font, which the
// frame's icon and buttons outgrow ("Si... 5"). A spacer across a row of its
// own asks for the caption's room beside the frame's icon and three buttons
// and for the longest line's room, up to the widest box Qt allows on the
// screen (the whole screen up to 1024 pixels).
void widenMessageBox(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!grid || !label)
        return;
    const int titleRoom = captionWidth(box) + CaptionFrameRoom;
    const bool wraps = label->wordWrap();
    label->setWordWrap(false);
    grid->invalidate();
    const int lineRoom = grid->totalMinimumSize().width();
    label->setWordWrap(wraps);
    // Qt's own limit, from the screen the box opens on.
    const QScreen* screen = box.screen();
    const int available = screen ? screen->availableGeometry().width() : screenSize().width();
    const int widest = std::min(screenSize().width(), available <= 1024 ? available : std::min(available - 480, 1000));
    const int room = std::min(std::max(titleRoom, lineRoom), widest);
    const QMargins m = grid->contentsMargins();
    grid->addItem(new QSpacerItem(room - m.left() - m.right(), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

// Icons and type names for the file dialog from the file's name alone. Qt's
// own provider opens a file to guess its type from the content; a special
// file that blocks on reading (/proc/kmsg, a FIFO, a device) or a slow
// network folder would then hold the dialog's file list, and with it the
// window, for good.
class NameOnlyIconProvider : public QFileIconProvider {
public:
    QIcon icon(IconType type) const override { return QFileIconProvider::icon(type); }
    QIcon icon(const QFileInfo& info) const override
    {
        if (isDrive(info))
            return QFileIconProvider::icon(Drive);
        if (info.isDir())
            return QFileIconProvider::icon(Folder);
        const QIcon fallback = QFileIconProvider::icon(File);
        if (!info.isFile())
            return fallback;
        const QMimeType mime = byName(info);
        return QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName(), fallback));
    }
    QString type(const QFileInfo& info) const override
    {
        if (isDrive(info))
            return QStringLiteral("Enhet");
        if (info.isDir())
            return QStringLiteral("Mapp");
        if (!info.isFile())
            return QStringLiteral("Okänd");
        const QMimeType mime = byName(info);
        return mime.comment().isEmpty() ? mime.name() : mime.comment();
    }

private:
    static bool isDrive(const QFileInfo& info) { return info.isRoot(); }
    QMimeType byName(const QFileInfo& info) const
    {
        return m_mimes.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    }
    QMimeDatabase m_mimes;
};

// Qt's file list writes sizes and dates in the machine's locale; the program
// shows them as it shows everything, in Swedish (the default locale).
class SwedishFileListModel : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const QLocale swedish;
        switch (index.column()) {
        case 1:
            return files->isDir(source) ? QString() : swedish.formattedDataSize(files->size(source));
        case 3:
            return swedish.toString(files->lastModified(source), QLocale::ShortFormat);
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }
};

// Brings an answer into the set the box offers.
Answer fitAnswer(Answer a, std::initializer_list<Answer> allowed, Answer fallback)
{
    for (Answer x : allowed)
        if (x == a)
            return a;
    if (a == Answer::Closed)
        return Answer::Closed;
    std::fprintf(stderr, "[dialogs] scripted answer does not fit the box; taken as %d\n", int(fallback));
    return fallback;
}

Answer runBox(DialogKind kind, const QString& caption, const QString& text)
{
    ScriptedAnswer s;
    bool scripted = takeScripted(s);
    const bool question = kind == DialogKind::YesNo || kind == DialogKind::OkCancel;
    Answer answer = Answer::Ok;
    if (scripted) {
        if (kind == DialogKind::YesNo)
            answer = fitAnswer(s.answer, {Answer::Yes, Answer::No}, Answer::No);
        else if (kind == DialogKind::OkCancel)
            answer = fitAnswer(s.answer, {Answer::Ok, Answer::Cancel}, Answer::Cancel);
        else
            answer = fitAnswer(s.answer, {Answer::Ok}, Answer::Ok);
    } else if (g_testMode) {
        answer = question ? Answer::Closed : Answer::Ok;
        if (question)
            warnUnscripted(QStringLiteral("question"), text);
    } else {
        const std::unique_ptr<QMessageBox> box = makeMessageBox(kind, caption, text, dialogParent());
        InputHoldPause pause;
        box->exec();
        QAbstractButton* clicked = box->clickedButton();
        switch (clicked ? box->buttonRole(clicked) : QMessageBox::InvalidRole) {
        case QMessageBox::YesRole:
            answer = Answer::Yes;
            break;
        case QMessageBox::NoRole:
            answer = Answer::No;
            break;
        case QMessageBox::AcceptRole:
            answer = Answer::Ok;
            break;
        case QMessageBox::RejectRole:
            answer = Answer::Cancel;
            break;
        default:
            answer = Answer::Closed;
        }
    }
    logShown(kind, caption, text, answer, scripted);
    return answer;
}

QString withDefaultExt(const QString& name, const QString& defaultExt)
{
    if (name.isEmpty() || defaultExt.isEmpty())
        return name;
    // A name that ends in a dot has no extension to keep.
    if (extensionOf(toStd(name)).size() > 1)
        return name;
    QString ext = defaultExt;
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    return name + QLatin1Char('.') + ext;
}

std::optional<QString> runFileDialog(bool save, QWidget* parent, const FileDialogOptions& o)
{
    const DialogKind kind = save ? DialogKind::SaveFile : DialogKind::OpenFile;
    ScriptedAnswer s;
    const bool scripted = takeScripted(s);
    std::optional<QString> result;
    Answer answer = Answer::Cancel;
    if (scripted) {
        answer = s.answer == Answer::Ok && !s.fileName.isEmpty() ? Answer::Ok
                 : s.answer == Answer::Closed                    ? Answer::Closed
                                                                 : Answer::Cancel;
        if (answer == Answer::Ok)
            result = s.fileName;
    } else if (g_testMode) {
        answer = Answer::Closed;
        warnUnscripted(save ? QStringLiteral("save dialog") : QStringLiteral("open dialog"), o.filter);
    } else {
        const std::unique_ptr<QFileDialog> dlg = makeFileDialog(save, parent, o);
        InputHoldPause pause;
        if (dlg->exec() == QDialog::Accepted && !dlg->selectedFiles().isEmpty()) {
            answer = Answer::Ok;
            result = dlg->selectedFiles().constFirst();
        }
    }
    if (result && save)
        result = withDefaultExt(*result, o.defaultExt);
    logShown(kind, o.title, o.filter, answer, scripted);
    return result;
}
}  // namespace

Answer showMessage(const QString& text, const QString& caption) { return runBox(DialogKind::Plain, caption, text); }
Answer showInformation(const QString& text, const QString& caption)
{
    return runBox(DialogKind::Information, caption, text);
}
Answer showError(const QString& text, const QString& caption) { return runBox(DialogKind::Error, caption, text); }
Answer askYesNo(const QString& text, const QString& caption) { return runBox(DialogKind::YesNo, caption, text); }
Answer askOkCancel(const QString& text, const QString& caption) { return runBox(DialogKind::OkCancel, caption, text); }
void showExceptionText(const QString& text) { runBox(DialogKind::Exception, AppCaption, text); }

std::optional<QString> openFileDialog(QWidget* parent, const FileDialogOptions& options)
{
    return runFileDialog(false, parent, options);
}
std::optional<QString> saveFileDialog(QWidget* parent, const FileDialogOptions& options)
{
    return runFileDialog(true, parent, options);
}

std::optional<QFont> fontDialog(QWidget* parent, const QFont& initial)
{
    ScriptedAnswer s;
    const bool scripted = takeScripted(s);
    std::optional<QFont> result;
    Answer answer = Answer::Cancel;
    if (scripted) {
        if (s.answer == Answer::Ok) {
            answer = Answer::Ok;
            result = s.font ? *s.font : initial;
        } else {
            answer = s.answer == Answer::Closed ? Answer::Closed : Answer::Cancel;
        }
    } else if (g_testMode) {
        answer = Answer::Closed;
        warnUnscripted(QStringLiteral("font dialog"), initial.family());
    } else {
        const std::unique_ptr<QFontDialog> dlg = makeFontDialog(parent, initial);
        InputHoldPause pause;
        if (dlg->exec() == QDialog::Accepted) {
            answer = Answer::Ok;
            result = dlg->selectedFont();
        }
    }
    logShown(DialogKind::Font, QString(), initial.family(), answer, scripted);
    return result;
}

bool printerDialog(QWidget* parent)
{
    ScriptedAnswer s;
    const bool scripted = takeScripted(s);
    Answer answer = Answer::Cancel;
    if (scripted) {
        answer = s.answer == Answer::Ok ? Answer::Ok : s.answer == Answer::Closed ? Answer::Closed : Answer::Cancel;
    } else if (g_testMode) {
        answer = Answer::Closed;
        warnUnscripted(QStringLiteral("printer dialog"), QString());
    } else if (const std::unique_ptr<QPrintDialog> dlg = makePrinterDialog(parent)) {
        InputHoldPause pause;
        if (dlg->exec() == QDialog::Accepted)
            answer = Answer::Ok;
    }
    if (answer == Answer::Ok)
        if (QPrinterCanvas* real = realPrinter())
            real->setChosenInDialog();
    logShown(DialogKind::Printer, QString(), printer().printerName(), answer, scripted);
    return answer == Answer::Ok;
}

bool askReplace(const std::string& path, Replaced replaced)
{
    // Refused before any question, as the save itself would refuse it.
    if (throughForeignLink(path)) {
        showExceptionText(qs(FileSaveError(path, ForeignLinkReason).text()));
        return false;
    }
    const PathKind kind = pathKind(path);
    if (kind == PathKind::Nothing)
        return true;
    if (kind == PathKind::File) {
        const QString ask =
            replaced == Replaced::System ? QStringLiteral("Ska systemet ") : QStringLiteral("Ska filen ");
        return askYesNo(ask + qs(fileNameOf(path)) + QStringLiteral(" skrivas över?")) == Answer::Yes;
    }
    // Refused before any question: no answer could let the save go on.
    showExceptionText(qs(FileSaveError(path, kind == PathKind::Folder ? FolderReason : NotAFileReason).text()));
    return false;
}

bool readyToPrint(QWidget* parent)
{
    Canvas& p = printer();
    if (!p.isAvailable()) {
        showMessage(QStringLiteral("Ingen skrivare är installerad."));
        return false;
    }
    QPrinterCanvas* real = realPrinter();
    if (!real)
        return true;
    if (!real->asksForPdfFile()) {
        // A PDF file chosen in the printer dialog is written anew by every
        // print: each asks before it replaces the file, but for the first
        // after the dialog, which asked itself; of a file, so that a folder
        // put under the name since is refused as anywhere.
        const bool confirmed = real->takeReplaceConfirmed();
        const std::string file = toStd(real->pdfFile());
        return file.empty() || (confirmed && fileExists(file)) || askReplace(file);
    }
    FileDialogOptions o;
    o.filter = QStringLiteral("PDF-fil (*.pdf)|*.pdf");
    o.defaultExt = QStringLiteral("pdf");
    o.title = QStringLiteral("Skriv ut till PDF-fil");
    const QString last = real->pdfFile();
    if (!last.isEmpty()) {
        o.initialDir = QFileInfo(last).absolutePath();
        o.fileName = qs(fileNameOf(toStd(last)));
    }
    const std::optional<QString> file = saveFileDialog(parent, o);
    if (!file || !askReplace(toStd(*file)))
        return false;
    real->setPdfFile(*file);
    return true;
}

namespace {
// A message box hidden as the desktop asks (Desktop::aboutToHide).
class MessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    void setVisible(bool visible) override
    {
        if (!visible && isVisible())
            desktop().aboutToHide(this);
        QMessageBox::setVisible(visible);
    }
};
}  // namespace

std::unique_ptr<QMessageBox> makeMessageBox(DialogKind kind, const QString& caption, const QString& text,
                                            QWidget* parent)
{
    auto box = std::make_unique<MessageBox>(parent);
    box->setWindowTitle(caption);
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    switch (kind) {
    case DialogKind::Information:
        box->setIcon(QMessageBox::Information);
        break;
    case DialogKind::Error:
        box->setIcon(QMessageBox::Critical);
        break;
    case DialogKind::YesNo:
    case DialogKind::OkCancel:
        box->setIcon(QMessageBox::Question);
        break;
    default:
        box->setIcon(QMessageBox::NoIcon);
        break;
    }
    if (kind == DialogKind::YesNo) {
        QAbstractButton* yes = box->addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
        box->addButton(QStringLiteral("&Nej"), QMessageBox::NoRole);
        box->setDefaultButton(static_cast<QPushButton*>(yes));
    } else if (kind == DialogKind::OkCancel) {
        QAbstractButton* ok = box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box->addButton(QStringLiteral("Avbryt"), QMessageBox::RejectRole);
        box->setDefaultButton(static_cast<QPushButton*>(ok));
    } else {
        QAbstractButton* ok = box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box->setDefaultButton(static_cast<QPushButton*>(ok));
    }
    widenMessageBox(*box);
    return box;
}

std::unique_ptr<QFileDialog> makeFileDialog(bool save, QWidget* parent, const FileDialogOptions& o)
{
    auto dlg =
        std::make_unique<QFileDialog>(parent ? parent : dialogParent(), o.title, o.initialDir, toQtFilter(o.filter));
    dlg->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dlg->setOption(QFileDialog::DontConfirmOverwrite, true);
    // Before the list's first names reach the window (they come through the
    // event loop): no file is ever opened to name its type. The dialog does
    // not own its provider; one serves every dialog for the whole run.
    static auto* const nameOnly = new NameOnlyIconProvider;
    dlg->setIconProvider(nameOnly);
    dlg->setProxyModel(new SwedishFileListModel(dlg.get()));
    // Sizes, types and dates whole in their columns ("32,52 KiB", not
    // "32,…KiB"), as wide as what the folder shows; the names take what the
    // other columns leave, so that all is in sight without scrolling sideways.
    if (auto* list = dlg->findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = list->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    if (!o.defaultExt.isEmpty())
        dlg->setDefaultSuffix(o.defaultExt);
    if (!o.fileName.isEmpty())
        dlg->selectFile(o.fileName);
    return dlg;
}

std::unique_ptr<QFontDialog> makeFontDialog(QWidget* parent, const QFont& initial)
{
    auto dlg = std::make_unique<QFontDialog>(parent ? parent : dialogParent());
    dlg->setCurrentFont(fontAsDrawn(initial));
    showSwedishStyleNames(*dlg);
    return dlg;
}

std::unique_ptr<QPrintDialog> makePrinterDialog(QWidget* parent)
{
    QPrinterCanvas* real = realPrinter();
    if (!real)
        return nullptr;
    return std::make_unique<QPrintDialog>(&real->qprinter(), parent ? parent : dialogParent());
}

QString outsideText(std::string_view utf8) { return qs(boundedOutsideText(utf8)); }

QString outsideText(const QString& text) { return outsideText(toStd(text)); }

QString toQtFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts[i].trimmed();
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt reads the patterns from the parentheses; make sure they are the real ones.
        if (!desc.contains(QLatin1Char('(')))
            desc += QStringLiteral(" (") + patterns + QLatin1Char(')');
        else if (!desc.endsWith(QLatin1Char(')')) || !desc.contains(patterns))
            desc = desc.left(desc.indexOf(QLatin1Char('('))).trimmed() + QStringLiteral(" (") + patterns +
                   QLatin1Char(')');
        out << desc;
    }
    if (parts.size() == 1 && !filter.isEmpty())
        out << filter;
    return out.join(QStringLiteral(";;"));
}

void pushAnswer(Answer answer) { g_script.push_back(ScriptedAnswer{answer, {}, {}}); }
void pushFileAnswer(const QString& fileName) { g_script.push_back(ScriptedAnswer{Answer::Ok, fileName, {}}); }
void pushFontAnswer(const QFont& font) { g_script.push_back(ScriptedAnswer{Answer::Ok, {}, font}); }
void pushAnswer(const ScriptedAnswer& answer) { g_script.push_back(answer); }
int pendingAnswers() { return int(g_script.size()); }
void clearScript() { g_script.clear(); }

const std::vector<ShownDialog>& dialogLog() { return g_log; }
void clearDialogLog() { g_log.clear(); }
void setDialogWatcher(std::function<void(const ShownDialog&)> watcher) { g_watcher = std::move(watcher); }

QStringList shownTexts()
{
    QStringList out;
    for (const auto& d : g_log) {
        switch (d.kind) {
        case DialogKind::OpenFile:
        case DialogKind::SaveFile:
        case DialogKind::Font:
        case DialogKind::Printer:
            break;
        default:
            out << d.text;
        }
    }
    return out;
}

void setTestMode(bool on) { g_testMode = on; }
bool testMode() { return g_testMode; }

}  // namespace sitrel::platform
