#pragma once
// The controls of the system's windows: absolute geometry in client pixels,
// objectName = the control's name. Each constructor takes
// (parent, name, x, y, width, height); a Form as parent means its client area.
#include "platform/text/Style.h"
#include "platform/text/Utf8.h"

#include <QCheckBox>
#include <QColor>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStringList>
#include <QTableView>
#include <QWidget>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace sitrel::platform {

class FallbackFormatter;

// The widget controls go on: a Form's client area, else the widget itself.
QWidget* clientOf(QWidget* parent);

// Looks a control up by name within one window (child windows are not searched).
QObject* findControlObject(QWidget* window, const QString& name);

template <class T>
T* findControl(QWidget* window, const QString& name)
{
    return qobject_cast<T*>(findControlObject(window, name));
}

// As findControl, but a missing control (or one of another type) is an error.
template <class T>
T* control(QWidget* window, const QString& name)
{
    T* c = findControl<T>(window, name);
    if (!c)
        throw std::logic_error("no control " + toStd(name) + " of the wanted type in " +
                               (window ? toStd(window->objectName()) : std::string("(null)")));
    return c;
}

// The width a line edit gives its text (inside its frame and margins), and
// whether a text stands whole in it, unscrolled. Every edit of the kit, the
// spin edits' included, shows a text that fits this room from its start.
int lineEditTextRoom(const QLineEdit* edit);
bool lineEditShowsWhole(const QLineEdit* edit, const QString& text);
// The room a label, push button, check box or radio button gives its caption
// (an empty size for a control that shows no caption of its own).
QSize captionRoom(const QWidget* w);
// Whether the control's caption (every line of it) stands whole in that room.
bool captionShowsWhole(const QWidget* w);
// Brings the caption a pixel smaller at a time (down to 8 px) until it stands
// whole; the control keeps its place and size.
void fitCaption(QWidget* w);
// A control that the system keeps hidden for good (its Parts never show it):
// hidden, and marked so that checks of what a player sees pass it by.
void hideForGood(QWidget* w);
bool hiddenForGood(const QWidget* w);

// Sets the background colour of a control (filled) or makes it transparent.
void setControlColor(QWidget* w, const QColor& color);
void setControlFontColor(QWidget* w, const QColor& color);

// A label: plain text only, fixed geometry. pressed() comes on the press of
// any mouse button (both presses of a double click); clicked() on a completed
// left click.
//
// Windows hold thousands of labels (grids of boxes), so a label is a plain
// widget that paints its own text as a QLabel paints plain text (same style
// call, same rectangle and flags), without QLabel's rich-text, selection and
// pixmap machinery, and it tells assistive technology of a new text only when
// such a client is listening.
class Label : public QWidget {
    Q_OBJECT
public:
    Label(QWidget* parent, const QString& name, int x, int y, int w, int h, const QString& text = QString());
    const QString& text() const { return m_text; }
    void setText(const QString& text);
    void clear() { setText(QString()); }
    Qt::Alignment alignment() const { return m_align; }
    void setAlignment(Qt::Alignment align);
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on);
    // Captions come from outside (horse names, file texts): never markup.
    Qt::TextFormat textFormat() const { return Qt::PlainText; }
    void setColor(const QColor& color);  // filled background (not transparent)
    QColor color() const { return m_color; }
    void setTransparent(bool on);
    bool isTransparent() const { return m_transparent; }
    void setFontColor(const QColor& color);
    QColor fontColor() const { return m_fontColor; }
    // setColor and setFontColor at once (one palette change instead of two).
    void setColors(const QColor& color, const QColor& fontColor);
signals:
    void pressed(Qt::MouseButton button);
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    int textFlags() const;

    QString m_text;
    Qt::Alignment m_align = Qt::AlignLeft | Qt::AlignTop;
    bool m_wordWrap = false;
    QColor m_color = clWindowColor;
    QColor m_fontColor = clBlack;
    bool m_transparent = true;
    bool m_leftDown = false;
};

// Hides a control again however the block ends, an exception included: the
// "Avbryt" buttons shown while a long run goes on.
class HideOnExit {
public:
    explicit HideOnExit(QWidget* w) : m_w(w) {}
    ~HideOnExit() { m_w->hide(); }
    HideOnExit(const HideOnExit&) = delete;
    HideOnExit& operator=(const HideOnExit&) = delete;

private:
    QWidget* m_w;
};

// Enter and Return press a focused button, as Space does (and as they do in
// the message boxes and the standard dialogs).
class Button : public QPushButton {
    Q_OBJECT
public:
    Button(QWidget* parent, const QString& name, int x, int y, int w, int h, const QString& caption = QString());

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// Whether an edit that gets the focus for this reason selects its whole text,
// so that typing replaces it: by the keyboard (Tab, Backtab, a shortcut), by
// the window's opening or activation, or by code; a mouse click places the
// cursor instead.
bool selectsAllOnFocus(Qt::FocusReason reason);

// changed() on every change of the text, by the user or by code.
// exited() when the focus leaves the edit.
class Edit : public QLineEdit {
    Q_OBJECT
public:
    Edit(QWidget* parent, const QString& name, int x, int y, int w, int h, const QString& text = QString());
    void setColor(const QColor& color);
    void setFontColor(const QColor& color);
    // Limits what the user can type or paste; text set by code is kept whole,
    // as the windows expect when they fill an edit from a file.
    void setMaxLength(int length);
    int maxLength() const { return m_maxLength; }
signals:
    void changed();
    void exited();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    int m_maxLength = 32767;
};

// Connect to toggled(bool): it comes on every change, also from code.
class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    CheckBox(QWidget* parent, const QString& name, int x, int y, int w, int h, const QString& caption = QString());
    void setColor(const QColor& color);
    void setFontColor(const QColor& color);
};

// Radio buttons with one parent exclude each other. toggled(true) comes for
// the button that becomes ticked.
class RadioButton : public QRadioButton {
    Q_OBJECT
public:
    RadioButton(QWidget* parent, const QString& name, int x, int y, int w, int h, const QString& caption = QString());
    void setColor(const QColor& color);
    void setFontColor(const QColor& color);
};

// A spin edit: free typing; changed() on every change of the text, also from
// code; value() of a text that is no whole number is the lower bound; when the
// field is left a value outside [min, max] is set to the bound it passed
// (which comes as one more change). Equal bounds mean no bounds. An upper
// bound below the lower one is allowed: then every value ends up at one bound.
class SpinEdit : public QWidget {
    Q_OBJECT
public:
    SpinEdit(QWidget* parent, const QString& name, int x, int y, int w, int h);
    int value() const;
    // Sets the text to the value brought into the bounds.
    void setValue(int value);
    int minValue() const { return m_min; }
    int maxValue() const { return m_max; }
    void setMinValue(int v) { m_min = v; }
    void setMaxValue(int v) { m_max = v; }
    void setRange(int min, int max)
    {
        m_min = min;
        m_max = max;
    }
    int increment() const { return m_increment; }
    void setIncrement(int inc) { m_increment = inc; }
    QString text() const;
    void setText(const QString& text);
    QLineEdit* lineEdit() const { return m_edit; }
    void stepUp();
    void stepDown();
    // The bound a value is brought to.
    int checkValue(int value) const;
signals:
    void changed();
    void exited();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_edit;
    QPushButton* m_up;
    QPushButton* m_down;
    int m_min = 0;
    int m_max = 100;
    int m_increment = 1;
};

// An up/down pair of arrow buttons with no value of its own: up() and down()
// on each press (repeated while held); the window decides what a step does.
class SpinButton : public QWidget {
    Q_OBJECT
public:
    SpinButton(QWidget* parent, const QString& name, int x, int y, int w, int h);
    QPushButton* upButton() const { return m_up; }
    QPushButton* downButton() const { return m_down; }
signals:
    void up();
    void down();

private:
    QPushButton* m_up;
    QPushButton* m_down;
};

// A string grid: colCount x rowCount cells, row 0 the fixed heading that does
// not scroll; cells(col,row) read and write any cell. pressed() gives the
// cell under the mouse on the press of any button.
class StringGridModel;
class StringGrid : public QTableView {
    Q_OBJECT
public:
    StringGrid(QWidget* parent, const QString& name, int x, int y, int w, int h, int colCount = 5, int rowCount = 5);
    int colCount() const;
    int rowCount() const;
    void setColCount(int n);
    void setRowCount(int n);
    QString cells(int col, int row) const;
    void setCells(int col, int row, const QString& text);
    void setColWidth(int col, int width);
    int colWidth(int col) const;
    void setDefaultColWidth(int width);
    void setDefaultRowHeight(int height);
    int defaultRowHeight() const { return m_rowHeight; }
    // The selected (current) row, 1 .. rowCount-1, or -1.
    int row() const;
    void setRow(int row);
    // No current row and no selection bar, as when no line has been chosen.
    void clearRow();
    // The first row shown under the heading.
    int topRow() const;
    void setTopRow(int row);
    // The cell at a point of the grid widget, or (-1, -1).
    std::pair<int, int> mouseToCell(const QPoint& pos) const;
    // The rectangle of a cell in grid-widget coordinates.
    QRect cellRect(int col, int row) const;
    void setGridFont(const QFont& font);
signals:
    void pressed(int col, int row, Qt::MouseButton button);
    void rowChanged(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    StringGridModel* m_model;
    int m_rowHeight = 24;
    int m_defaultColWidth = 64;
};

// What a memo may hold, as the file that keeps it holds it: its lines as
// entered, the characters of a line, and the file's bytes (one a character
// in the code page, CR LF after each line); and how many characters may join
// one base character (platform/text/CombiningMarks.h), which the memo could not
// lay out quickly beyond. 0 leaves a bound open.
struct MemoBounds {
    qsizetype maxLines = 0;
    qsizetype maxLineChars = 0;
    qsizetype maxFileBytes = 0;
    QString refusal;  // shown when a paste would go beyond them
    qsizetype maxCombiningRun = 0;
};

// A memo: plain text with soft wrap; lines() as entered, displayedLines() as shown.
class Memo : public QPlainTextEdit {
    Q_OBJECT
public:
    Memo(QWidget* parent, const QString& name, int x, int y, int w, int h);
    QStringList lines() const;
    void setLines(const QStringList& lines);
    // The same for lines in UTF-8, taken across as one text.
    void setLines(const std::vector<std::string>& lines);
    QStringList displayedLines() const;
    void setWordWrap(bool on);
    void setColor(const QColor& color);

    // Pastes and drops beyond these are refused with their message.
    void setBounds(const MemoBounds& bounds) { m_bounds = bounds; }
    // Puts text in place of the selection, at the cursor, when the memo then
    // stays within its bounds; otherwise shows the refusal and changes
    // nothing. Line ends of any kind become the memo's.
    bool pasteText(const QString& text);
    // Whether text (lines split at '\n') stays within the bounds.
    static bool fits(const QString& text, const MemoBounds& bounds);
signals:
    void changed();

protected:
    void insertFromMimeData(const QMimeData* source) override;
    void changeEvent(QEvent* event) override;

private:
    void fill(const QString& text);
    void drawFromOwnFontOnly();
    void keepGlyphsOfChangedParagraphs();
    MemoBounds m_bounds;
    FallbackFormatter* m_fallback = nullptr;
};

// A scroll bar; changed() on every change of the position, also from code.
class ScrollBar : public QScrollBar {
    Q_OBJECT
public:
    ScrollBar(QWidget* parent, const QString& name, int x, int y, int w, int h,
              Qt::Orientation orientation = Qt::Horizontal);
    int position() const { return value(); }
    void setPosition(int p) { setValue(p); }
    void setMin(int m) { setMinimum(m); }
    void setMax(int m) { setMaximum(m); }
signals:
    void changed();
};

// A drawn shape (rectangle, ellipse or rounded rectangle) with pen and brush.
// pressed() on the press of any mouse button.
class Shape : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Rectangle, RoundRect, Ellipse };
    Shape(QWidget* parent, const QString& name, int x, int y, int w, int h, Kind kind = Kind::Rectangle);
    void setPenColor(const QColor& c)
    {
        m_pen = c;
        update();
    }
    QColor penColor() const { return m_pen; }
    void setPenWidth(int w)
    {
        m_penWidth = w;
        update();
    }
    void setBrushColor(const QColor& c)
    {
        m_brush = c;
        m_brushClear = false;
        update();
    }
    QColor brushColor() const { return m_brush; }
    void setBrushClear(bool clear)
    {
        m_brushClear = clear;
        update();
    }
    void setKind(Kind k)
    {
        m_kind = k;
        update();
    }
signals:
    void pressed(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    Kind m_kind;
    QColor m_pen = clBlack;
    QColor m_brush = clWhite;
    int m_penWidth = 1;
    bool m_brushClear = false;
};

// A bevelled panel with a centred caption.
class Panel : public QFrame {
    Q_OBJECT
public:
    Panel(QWidget* parent, const QString& name, int x, int y, int w, int h, const QString& caption = QString());
    QString caption() const { return m_caption->text(); }
    void setCaption(const QString& text) { m_caption->setText(text); }
    void setColor(const QColor& color);
    void setFontColor(const QColor& color);
    QLabel* captionLabel() const { return m_caption; }
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QLabel* m_caption;
};

class GroupBox : public QGroupBox {
    Q_OBJECT
public:
    GroupBox(QWidget* parent, const QString& name, int x, int y, int w, int h, const QString& caption = QString());
    void setColor(const QColor& color);
};

}  // namespace sitrel::platform
