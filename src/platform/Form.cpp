#include "platform/Form.h"

#include <QCloseEvent>
#include <QResizeEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <cmath>
#include <stdexcept>

#include "platform/Style.h"

namespace sitrel::platform {

namespace {
QSize g_screenOverride;
Form* g_mainForm = nullptr;
Form* g_activeForm = nullptr;

int roundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }
}  // namespace

QSize screenSize()
{
    if (g_screenOverride.isValid() && !g_screenOverride.isEmpty())
        return g_screenOverride;
    if (QScreen* s = QGuiApplication::primaryScreen())
        return s->geometry().size();
    return QSize(800, 600);
}

void setScreenSizeForTests(const QSize& size) { g_screenOverride = size; }

Form::Form(const QString& className, int clientWidth, int clientHeight, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(className);
    setFont(pixelFont(QStringLiteral("Tahoma"), 11));

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("__formScrollArea"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(false);
    m_client = new QWidget;
    m_client->setObjectName(QStringLiteral("__formClient"));
    m_client->setFixedSize(clientWidth, clientHeight);
    m_scroll->setWidget(m_client);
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
}

void Form::setFormColor(const QColor& color)
{
    // Every layer between the frame and the controls shows the colour, so no
    // other colour shows through at the edges or behind scroll bars.
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(m_scroll), m_scroll->viewport(), m_client}) {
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
    const QSize screen = screenSize();
    int w = m_client->width();
    int h = m_client->height();
    // With its bars shown the window fits the screen and scrolls.
    if (m_horizontalBar)
        w = std::min(w, screen.width());
    if (m_verticalBar)
        h = std::min(h, screen.height());
    if (m_resizable) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(w, h);
    } else {
        setFixedSize(w, h);
    }
    m_scroll->setGeometry(0, 0, width(), height());
}

void Form::setScrollBarsVisible(bool horizontal, bool vertical)
{
    m_horizontalBar = horizontal;
    m_verticalBar = vertical;
    // A resizable frame shows a bar whenever it has become too small.
    const Qt::ScrollBarPolicy otherwise = m_resizable ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    m_scroll->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : otherwise);
    m_scroll->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : otherwise);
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

bool Form::stayOnTop() const { return windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

void Form::setBorderlessToolWindow(bool on)
{
    const bool visible = isVisible();
    setWindowFlag(Qt::FramelessWindowHint, on);
    setWindowFlag(Qt::Tool, on);
    if (!on)
        setWindowFlag(Qt::Window, true);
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

void Form::applyPositionOnShow()
{
    Form* main = g_mainForm;
    int w = frameGeometry().width();
    int h = frameGeometry().height();
    if (!testAttribute(Qt::WA_WState_Created) || frameGeometry() == geometry()) {
        // Not framed yet: take the frame the main window has.
        if (main && main != this && main->isVisible()) {
            w += main->frameGeometry().width() - main->width();
            h += main->frameGeometry().height() - main->height();
        }
    }
    int nx = x();
    int ny = y();
    if (m_position == Position::MainFormCenter && main && main != this) {
        const QRect mg = main->frameGeometry();
        nx = mg.x() + (mg.width() - w) / 2;
        ny = mg.y() + (mg.height() - h) / 2;
    } else if (m_position == Position::MainFormCenter || m_position == Position::ScreenCenter) {
        const QSize s = screenSize();
        nx = (s.width() - w) / 2;
        ny = (s.height() - h) / 2;
    } else {
        return;
    }
    move(std::max(nx, 0), std::max(ny, 0));
}

void Form::setVisible(bool visible)
{
    if (visible && !isVisible())
        applyPositionOnShow();
    QWidget::setVisible(visible);
}

void Form::showModeless()
{
    show();
    raise();
    activateWindow();
}

int Form::showModal()
{
    if (isVisible())
        throw std::runtime_error("Cannot make a visible window modal");
    m_modalResult = 0;
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    QEventLoop loop;
    m_modalLoop = &loop;
    if (isVisible())
        loop.exec(QEventLoop::DialogExec);
    m_modalLoop = nullptr;
    setWindowModality(Qt::NonModal);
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
    if (onActivate)
        onActivate();
}

void Form::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    if (g_activeForm != this)
        m_previousActive = g_activeForm;
    if (onShow)
        onShow();
    // Shown means active: the activation handler runs whatever the window manager does.
    g_activeForm = nullptr;
    activateByRule();
}

void Form::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return;
    if (onHide)
        onHide();
    if (m_modalLoop)
        m_modalLoop->exit(0);
    if (g_activeForm == this) {
        // The window that was active before this one takes over, else the main window.
        g_activeForm = nullptr;
        Form* next = m_previousActive;
        if (!next || !next->isVisible())
            next = g_mainForm;
        if (next && next != this && next->isVisible()) {
            next->activateWindow();
            next->activateByRule();
        }
    }
    m_previousActive = nullptr;
}

void Form::closeEvent(QCloseEvent* event)
{
    if (onCloseQuery && !onCloseQuery()) {
        event->ignore();
        return;
    }
    if (onClose)
        onClose();
    event->accept();
    if (this == g_mainForm) {
        // Ends the message loop without asking the other windows.
        QCoreApplication::exit(0);
    }
}

bool Form::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && isVisible())
        activateByRule();
    return QWidget::event(event);
}

void Form::setMainForm(Form* form) { g_mainForm = form; }
Form* Form::mainForm() { return g_mainForm; }
Form* Form::activeForm() { return g_activeForm; }

}  // namespace sitrel::platform
