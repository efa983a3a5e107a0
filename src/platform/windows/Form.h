#pragma once
// The base of every window of the system: fixed client size, the window
// colour, placement rules, created once and hidden on close. Every window but
// the main one is owned by the main window (or by the window it was made
// for); a modal window is owned by its opener while it runs. Which window
// keeps which above itself, and what a box does to the others, is the
// window model's (WindowModel.h); what is asked of the window manager goes
// through the desktop (Desktop.h). The screen it is placed on is Screen.h's.
#include "platform/windows/Screen.h"

#include <QColor>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>

class QScrollArea;
class QEventLoop;
class QWindow;

namespace sitrel::platform {

// What the toolkit tells of a window's frame (QWidget::frameGeometry), as
// the placement rules read it; tests may stand in for it, as the toolkit
// tells it of a window the window manager has not framed (again) yet. An
// empty function restores the toolkit's.
void setFrameGeometryForTests(std::function<QRect(const QWidget*)> frameOf);

class Form : public QWidget {
    Q_OBJECT
public:
    enum class Position { Designed, MainFormCenter, ScreenCenter };

    // objectName = className. Controls go on client(); controls built with the
    // form itself as parent are put there automatically (Controls.h).
    // Without a parent the form belongs to the main form, once one is set.
    Form(const QString& className, int clientWidth, int clientHeight, QWidget* parent = nullptr);
    ~Form() override;

    QWidget* client() const { return m_client; }
    int clientWidth() const;
    int clientHeight() const;

    // The window colour, behind the client area and the scroll area alike
    // (the system's usual window colour until set).
    void setFormColor(const QColor& color);
    QColor formColor() const;

    // Placement. The design position is the frame's left/top.
    void setDesignPosition(int left, int top);
    void setPosition(Position position) { m_position = position; }
    Position position() const { return m_position; }
    int left() const { return x(); }
    int top() const { return y(); }
    void setLeft(int left) { move(left, y()); }
    void setTop(int top) { move(x(), top); }
    // The start-up move of windows laid out for 800 x 600, on screens wider than 800:
    // Left += screenW/2 - 400, Top += 3/4 * screenW/2 - 300 (each rounded half to even).
    void moveForWideScreen();
    // The variant that moves Top by screenH/2 - 300 instead.
    void moveForWideScreenByHeight();
    // On a screen narrower than 800 the horizontal bar, lower than 600 the
    // vertical bar is shown (done at construction); some windows show both.
    void setScrollBarsVisible(bool horizontal, bool vertical);
    bool horizontalScrollBarVisible() const;
    bool verticalScrollBarVisible() const;

    // The buttons on the window's border: a maximise button only where asked
    // for; the minimise button kept as the window type gives it, removed or
    // added; and the frame hint, a fixed-size dialog frame (the usual), none,
    // a caption with only the title and the close button, or a tool window's
    // caption (title, system menu and close button) in place of every flag
    // the window had.
    enum class MinimizeButton { Keep, Remove, Add };
    enum class FrameHint { FixedSize, None, TitleAndClose, ToolCaption };
    enum class MaximizeButton { Remove, Add };
    void setBorderIcons(MinimizeButton minimize, FrameHint frame = FrameHint::FixedSize,
                        MaximizeButton maximize = MaximizeButton::Remove);

    void setStayOnTop(bool on);
    bool stayOnTop() const;
    // No frame, no caption bar and no taskbar entry: a window that floats
    // beside another and cannot be moved by the user.
    void setBorderlessToolWindow(bool on);
    bool borderlessToolWindow() const;
    // A new client size (a window that sizes itself to its controls).
    void setClientSize(int clientWidth, int clientHeight);
    // A frame the user can resize (off for most windows): the window opens at
    // its client size, the client and its controls keep their size and
    // places, and the window scrolls to what a smaller frame does not show.
    void setResizable(bool on);
    bool resizable() const { return m_resizable; }

    // Showing. showModeless shows and raises; showModal returns when the form is hidden.
    // While it runs, a modal form is owned by the window it was opened from
    // (the window model's rule, WindowModel::windowWorkedIn), else the main form.
    void showModeless();
    int showModal();
    // The window this one belongs to while shown (nullptr for the main form).
    QWidget* owner() const;
    bool isModalShowing() const { return m_modalLoop != nullptr; }
    // Hides a modal form with this result (a plain hide/close gives 0, "cancel").
    void setModalResult(int result);
    int modalResult() const { return m_modalResult; }
    // Same as the title-bar close button: close query, close handler, hide.
    bool closeForm();

    // The hooks of the window.
    std::function<void()> onShow;
    std::function<void()> onActivate;
    std::function<bool()> onCloseQuery;  // false keeps the window open
    std::function<void()> onClose;
    std::function<void()> onHide;

    // The main form: its close ends the program.
    static void setMainForm(Form* form);
    static Form* mainForm();
    // The form our activation rule takes as active (may be nullptr).
    static Form* activeForm();

    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void applyPositionOnShow();
    void activateByRule();
    void updateWindowSize();
    void ensureScrollArea();
    // The frame the window manager gives (the main window's while this one
    // has none yet), and the client size that leaves on the screen.
    QMargins frameMarginsNow() const;
    QSize roomOnScreen() const;
    bool ownFrameKnown() const;
    void fitFrameIntoScreen();

    QScrollArea* m_scroll = nullptr;
    QWidget* m_client = nullptr;
    Position m_position = Position::Designed;
    QEventLoop* m_modalLoop = nullptr;
    int m_modalResult = 0;
    bool m_horizontalBar = false;
    bool m_verticalBar = false;
    bool m_resizable = false;
    Form* m_previousActive = nullptr;
    QWidget* m_modalOpener = nullptr;
    QPointer<QWindow> m_framedWindow;  // the native window whose showing is watched
    bool m_placePending = false;       // placed again once the window is framed
    bool m_fitPending = false;         // fitted again once its own frame is known
};

}  // namespace sitrel::platform
