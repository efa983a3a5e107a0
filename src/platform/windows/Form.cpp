#include "platform/windows/Form.h"

#include "platform/text/Numbers.h"
#include "platform/text/Style.h"
#include "platform/windows/Application.h"
#include "platform/windows/Desktop.h"
#include "platform/windows/DesktopChoice.h"
#include "platform/windows/WindowModel.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace sitrel::platform {

namespace {
std::function<QRect(const QWidget*)> g_frameOverride;
Form* g_mainForm = nullptr;
Form* g_activeForm = nullptr;

// The window's hooks run inside Qt's event handling, which must not be
// unwound through: an error in a hook is shown in the program's error box
// here, and the event goes on.
void runHook(const std::function<void()>& hook)
{
    if (!hook)
        return;
    try {
        hook();
    } catch (...) {
        reportCurrentException();
    }
}

// An owned window is a dialog to the platform: X11 window managers are told the
// window that keeps it (WM_TRANSIENT_FOR) only for that type, and keep the
// window above that one (the desktop tells them it is a normal window all
// the same, Desktop.h).
Qt::WindowFlags windowTypeFor(const QWidget* owner) { return owner ? Qt::Dialog : Qt::Window; }

// A form made without a parent belongs to the main form, once there is one.
QWidget* ownerOf(QWidget* parent) { return parent ? parent : g_mainForm; }

// What the toolkit tells of the window's frame (a test's stand-in, if any).
QRect toolkitFrameOf(const QWidget* window)
{
    return g_frameOverride ? g_frameOverride(window) : window->frameGeometry();
}

// What the window model asks of the forms (WindowModel.h).
WindowModel::Forms theForms()
{
    WindowModel::Forms forms;
    forms.isForm = [](const QWidget* w) { return qobject_cast<const Form*>(w) != nullptr; };
    forms.ownerOf = [](const QWidget* w) -> QWidget* {
        const auto* f = qobject_cast<const Form*>(w);
        return f ? f->owner() : nullptr;
    };
    forms.activeForm = []() -> QWidget* { return g_activeForm; };
    forms.mainForm = []() -> QWidget* { return g_mainForm; };
    forms.frameOf = toolkitFrameOf;
    return forms;
}
}  // namespace

void setFrameGeometryForTests(std::function<QRect(const QWidget*)> frameOf) { g_frameOverride = std::move(frameOf); }

namespace {
// The screen Qt would take for a window not yet shown: the one under its centre.
QScreen* startScreen(const QWidget* window)
{
    if (QScreen* s = QGuiApplication::screenAt(window->geometry().center()))
        return s;
    return QGuiApplication::primaryScreen();
}
}  // namespace

Form::Form(const QString& className, int clientWidth, int clientHeight, QWidget* parent)
    : QWidget(ownerOf(parent), windowTypeFor(ownerOf(parent)) | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    WindowModel::instance().install(theForms());
    setObjectName(className);
    // The screen the window starts on, fixed now: until the window is shown,
    // every font a control gets would otherwise look the screen up anew.
    setScreen(startScreen(this));
    setFont(pixelFont(QStringLiteral("Tahoma"), 11));

    // The client area sits straight on the window; a scroll area is put
    // between them only for a window that can get scroll bars.
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("__formClient"));
    m_client->setFixedSize(clientWidth, clientHeight);
    setFormColor(clWindowColor);

    // A screen smaller than the 800 x 600 the windows are laid out for gets scroll bars.
    const QSize screen = screenSize();
    setScrollBarsVisible(screen.width() < 800, screen.height() < 600);
}

Form::~Form()
{
    if (g_mainForm == this)
        g_mainForm = nullptr;
    if (g_activeForm == this)
        g_activeForm = nullptr;
    WindowModel::instance().forget(this);
}

void Form::setFormColor(const QColor& color)
{
    // Every layer between the frame and the controls shows the colour, so no
    // other colour shows through at the edges or behind scroll bars.
    QList<QWidget*> layers{this, m_client};
    if (m_scroll)
        layers << m_scroll << m_scroll->viewport();
    for (QWidget* w : layers) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, color);
        w->setPalette(pal);
        w->setAutoFillBackground(true);
    }
}

QColor Form::formColor() const { return m_client->palette().color(QPalette::Window); }

int Form::clientWidth() const { return m_client->width(); }
int Form::clientHeight() const { return m_client->height(); }

void Form::updateWindowSize()
{
    const QSize room = roomOnScreen();
    int w = m_client->width();
    int h = m_client->height();
    // With its bars shown the window, frame and all, fits the screen and scrolls.
    if (m_horizontalBar)
        w = std::min(w, room.width());
    if (m_verticalBar)
        h = std::min(h, room.height());
    if (m_resizable) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(w, h);
    } else {
        setFixedSize(w, h);
    }
    if (m_scroll)
        m_scroll->setGeometry(0, 0, width(), height());
}

void Form::ensureScrollArea()
{
    if (m_scroll)
        return;
    const QColor color = formColor();
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("__formScrollArea"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The scroll area is no control of the window: it scrolls by its bars and
    // the wheel, and the focus goes past it to the window's first control.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setWidgetResizable(false);
    m_scroll->setGeometry(rect());
    m_scroll->setWidget(m_client);
    setFormColor(color);
    m_scroll->show();
}

void Form::setScrollBarsVisible(bool horizontal, bool vertical)
{
    m_horizontalBar = horizontal;
    m_verticalBar = vertical;
    if (!m_scroll && !horizontal && !vertical && !m_resizable) {
        updateWindowSize();
        return;
    }
    ensureScrollArea();
    // A resizable frame shows a bar whenever it has become too small.
    const Qt::ScrollBarPolicy otherwise = m_resizable ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    m_scroll->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : otherwise);
    m_scroll->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : otherwise);
    // A touch pan scrolls only a window that can have bars. Without them the
    // pan gesture would do nothing, yet every event to every control of the
    // window would still pass the gesture filter.
    if (horizontal || vertical || m_resizable)
        m_scroll->viewport()->grabGesture(Qt::PanGesture);
    else
        m_scroll->viewport()->ungrabGesture(Qt::PanGesture);
    updateWindowSize();
}

void Form::setResizable(bool on)
{
    m_resizable = on;
    setScrollBarsVisible(m_horizontalBar, m_verticalBar);
}

void Form::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_scroll)
        m_scroll->setGeometry(rect());
}

bool Form::horizontalScrollBarVisible() const { return m_horizontalBar; }
bool Form::verticalScrollBarVisible() const { return m_verticalBar; }

void Form::setDesignPosition(int left, int top) { move(left, top); }

void Form::moveForWideScreen()
{
    const QSize s = screenSize();
    if (s.width() <= 800)
        return;
    const double half = s.width() / 2.0;
    move(x() + roundHalfEven(half - 400), y() + roundHalfEven(0.75 * half - 300));
}

void Form::moveForWideScreenByHeight()
{
    const QSize s = screenSize();
    if (s.width() <= 800)
        return;
    move(x() + roundHalfEven(s.width() / 2.0 - 400), y() + roundHalfEven(s.height() / 2.0 - 300));
}

void Form::setStayOnTop(bool on)
{
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (visible)
        show();  // changing flags hides a window
}

void Form::setBorderIcons(MinimizeButton minimize, FrameHint frame, MaximizeButton maximize)
{
    Qt::WindowFlags flags = frame == FrameHint::ToolCaption
                                ? Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                                : windowFlags();
    if (maximize == MaximizeButton::Add)
        flags |= Qt::WindowMaximizeButtonHint;
    else
        flags &= ~Qt::WindowMaximizeButtonHint;
    if (minimize == MinimizeButton::Remove)
        flags &= ~Qt::WindowMinimizeButtonHint;
    else if (minimize == MinimizeButton::Add)
        flags |= Qt::WindowMinimizeButtonHint;
    if (frame == FrameHint::FixedSize)
        flags |= Qt::MSWindowsFixedSizeDialogHint;
    else if (frame == FrameHint::TitleAndClose)
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
}

bool Form::stayOnTop() const { return windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

void Form::setBorderlessToolWindow(bool on)
{
    const bool visible = isVisible();
    setWindowFlag(Qt::FramelessWindowHint, on);
    setWindowFlag(Qt::Tool, on);
    if (!on)
        setWindowFlags(windowFlags() | windowTypeFor(parentWidget()));
    if (visible)
        show();  // changing flags hides a window
}

bool Form::borderlessToolWindow() const
{
    return windowFlags().testFlag(Qt::FramelessWindowHint) && (windowFlags() & Qt::WindowType_Mask) == Qt::Tool;
}

void Form::setClientSize(int clientWidth, int clientHeight)
{
    m_client->setFixedSize(clientWidth, clientHeight);
    updateWindowSize();
}

QMargins Form::frameMarginsNow() const
{
    const auto marginsOf = [](const QWidget* w) {
        const QRect f = toolkitFrameOf(w);
        const QRect g = w->geometry();
        return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
    };
    // What the toolkit tells of the frame of a window the window manager
    // has not framed (again, after the window was hidden) may be no frame:
    // a margin below zero.
    const auto framed = [](const QMargins& m) {
        return !m.isNull() && m.left() >= 0 && m.top() >= 0 && m.right() >= 0 && m.bottom() >= 0;
    };
    if (windowFlags().testFlag(Qt::FramelessWindowHint))
        return {};
    if (testAttribute(Qt::WA_WState_Created) && toolkitFrameOf(this) != geometry())
        if (const QMargins own = marginsOf(this); framed(own))
            return own;
    // Not framed yet: the frame the main window has.
    const Form* main = g_mainForm;
    if (main && main != this && main->isVisible())
        if (const QMargins theirs = marginsOf(main); framed(theirs))
            return theirs;
    return {};
}

bool Form::ownFrameKnown() const
{
    if (windowFlags().testFlag(Qt::FramelessWindowHint))
        return true;
    const QRect f = toolkitFrameOf(this);
    const QRect g = geometry();
    return testAttribute(Qt::WA_WState_Created) && f != g && f.contains(g);
}

QSize Form::roomOnScreen() const
{
    const QRect area = freeScreenArea(this);
    const QMargins m = frameMarginsNow();
    return QSize(area.width() - m.left() - m.right(), area.height() - m.top() - m.bottom());
}

void Form::applyPositionOnShow()
{
    Form* main = g_mainForm;
    const QMargins m = frameMarginsNow();
    const int w = width() + m.left() + m.right();
    const int h = height() + m.top() + m.bottom();
    const QRect area = freeScreenArea(this);
    int nx = x();
    int ny = y();
    if (m_position == Position::MainFormCenter && main && main != this) {
        const QRect mg = toolkitFrameOf(main);
        nx = mg.x() + (mg.width() - w) / 2;
        ny = mg.y() + (mg.height() - h) / 2;
    } else if (m_position == Position::MainFormCenter || m_position == Position::ScreenCenter) {
        nx = area.x() + (area.width() - w) / 2;
        ny = area.y() + (area.height() - h) / 2;
    } else {
        return;
    }
    move(std::max(nx, area.x()), std::max(ny, area.y()));
}

// The whole frame on the screen: a window larger than the room there scrolls
// (it gets the bar it lacked), and one that reaches over an edge moves in.
void Form::fitFrameIntoScreen()
{
    if (!isVisible() || isMinimized())
        return;
    const QSize room = roomOnScreen();
    const bool tooWide = width() > room.width();
    const bool tooHigh = height() > room.height();
    if (tooWide || tooHigh)
        setScrollBarsVisible(m_horizontalBar || tooWide, m_verticalBar || tooHigh);
    const QRect area = freeScreenArea(this);
    const QRect f = geometry().marginsAdded(frameMarginsNow());
    const int nx = std::max(area.left(), std::min(f.x(), area.right() + 1 - f.width()));
    const int ny = std::max(area.top(), std::min(f.y(), area.bottom() + 1 - f.height()));
    if (nx != f.x() || ny != f.y())
        move(nx, ny);
}

bool Form::eventFilter(QObject* watched, QEvent* event)
{
    // The frame is known once the window manager has framed the window and
    // shows it: the placement is done again with it.
    if (watched == m_framedWindow && event->type() == QEvent::Expose && m_placePending && isVisible() &&
        m_framedWindow->isExposed()) {
        m_placePending = false;
        applyPositionOnShow();
        fitFrameIntoScreen();
        m_fitPending = !ownFrameKnown();
    }
    return QWidget::eventFilter(watched, event);
}

QWidget* Form::owner() const
{
    if (m_modalOpener)
        return m_modalOpener;
    QWidget* parent = parentWidget();
    return parent ? parent->window() : nullptr;
}

void Form::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        applyPositionOnShow();
        // A box is kept by the window model as it is shown (WindowModel.h).
        if (!isModal()) {
            if ((windowFlags() & Qt::WindowType_Mask) == Qt::Window && owner())
                setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
            WindowModel::instance().opening(this);
        }
        m_placePending = true;
    }
    if (!visible && isVisible())
        desktop().aboutToHide(this);
    QWidget::setVisible(visible);
}

void Form::showModeless()
{
    // Which window it is opened from, and bringing it back from minimised,
    // is the window model's (WindowModel::showingModeless).
    WindowModel& model = WindowModel::instance();
    model.showingModeless(this);
    show();
    model.activate(this);
}

int Form::showModal()
{
    if (isVisible())
        throw std::runtime_error("Cannot make a visible window modal");
    m_modalResult = 0;
    // Opened from a box, the new one belongs to it; else to the window the
    // player is working in, else to the main form (the window model's rule).
    QWidget* opener = WindowModel::instance().windowWorkedIn(this);
    struct Running {
        Form* form;
        Running(Form* f, QWidget* opener) : form(f)
        {
            form->m_modalOpener = opener;
            form->setWindowModality(Qt::ApplicationModal);
        }
        ~Running()
        {
            form->m_modalLoop = nullptr;
            form->setWindowModality(Qt::NonModal);
            form->m_modalOpener = nullptr;
            if (QWindow* mine = form->windowHandle()) {
                QWidget* o = form->owner();
                mine->setTransientParent(o ? o->windowHandle() : nullptr);
            }
        }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;
    } running(this, opener);
    WindowModel::instance().showBox(this);
    QEventLoop loop;
    m_modalLoop = &loop;
    if (isVisible())
        loop.exec(QEventLoop::DialogExec);
    return m_modalResult;
}

void Form::setModalResult(int result)
{
    m_modalResult = result;
    if (result != 0 && m_modalLoop && isVisible()) {
        if (!closeForm())
            m_modalResult = 0;
    }
}

bool Form::closeForm() { return close(); }

void Form::activateByRule()
{
    if (g_activeForm == this)
        return;
    g_activeForm = this;
    runHook(onActivate);
}

void Form::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    if (QWindow* native = windowHandle(); native && native != m_framedWindow) {
        native->installEventFilter(this);
        m_framedWindow = native;
    }
    fitFrameIntoScreen();
    if (g_activeForm != this)
        m_previousActive = g_activeForm;
    runHook(onShow);
    // Shown means active: the activation handler runs whatever the window manager does.
    g_activeForm = nullptr;
    activateByRule();
}

void Form::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return;
    runHook(onHide);
    if (m_modalLoop)
        m_modalLoop->exit(0);
    if (g_activeForm == this) {
        // Which form takes over, and whether it gets the keyboard, is the
        // window model's to decide; the form takes it as active first, so
        // its activation by the desktop finds it so.
        g_activeForm = nullptr;
        WindowModel& model = WindowModel::instance();
        if (auto* next = qobject_cast<Form*>(model.formAfterHidden(this, m_previousActive))) {
            g_activeForm = next;
            model.activeFormHidden(this);
            runHook(next->onActivate);
        }
    }
    m_previousActive = nullptr;
}

void Form::closeEvent(QCloseEvent* event)
{
    // A close query that fails keeps the window open.
    bool mayClose = false;
    runHook([&] { mayClose = !onCloseQuery || onCloseQuery(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    runHook(onClose);
    event->accept();
    if (this == g_mainForm) {
        // Ends the message loop without asking the other windows.
        QCoreApplication::exit(0);
    }
}

bool Form::event(QEvent* event)
{
    // Fitted with a frame borrowed from the main window (its own not known
    // yet when it came into sight): fitted again with its own, once.
    if (event->type() == QEvent::Move && m_fitPending && isVisible() && ownFrameKnown()) {
        m_fitPending = false;
        fitFrameIntoScreen();
    }
    // The keyboard's side of an activation is the window model's.
    if (event->type() == QEvent::WindowActivate && isVisible())
        activateByRule();
    return QWidget::event(event);
}

void Form::setMainForm(Form* form) { g_mainForm = form; }
Form* Form::mainForm() { return g_mainForm; }
Form* Form::activeForm() { return g_activeForm; }

}  // namespace sitrel::platform
