/*
 * Builds the about window and paints its small picture in code. The window has a fixed size: a
 * sunken silver panel holds the picture and the texts, and the OK button sits below it on the
 * window itself. Two control factories carry this split, one bound to the window and one to the
 * panel. The picture is a plain widget that redraws itself at each paint event, and the OK button
 * closes the window.
 */
#include "core/Aboutb.h"

#include "platform/text/Style.h"
#include "platform/text/Utf8.h"
#include "platform/windows/ControlFactory.h"
#include "platform/windows/Guarded.h"
#include "core/Info.h"
#include "core/Settings.h"

#include <QPainter>
#include <QPainterPath>

namespace sitrel {

// The parent handed to Qt is the area clientOf gives, so x and y count from that area and the
// picture is deleted with it.
AboutPicture::AboutPicture(QWidget* parent, const QString& name, int x, int y, int w, int h)
    : QWidget(platform::clientOf(parent))
{
    setObjectName(name);
    setGeometry(x, y, w, h);
}

// Every shape is sized from the widget's own rectangle. At 64 by 40 the track measures 62 by 38,
// since one pixel is left on each side for the smoothed outline.
void AboutPicture::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    // Infield and track.
    g.setPen(QPen(QColor(90, 60, 30), 1));
    g.setBrush(QColor(200, 150, 90));
    // A corner radius of half the height turns the short sides into half circles, which makes the
    // oval.
    g.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    // Takes 20% of the width and 25% of the height off each side: 62 by 38 leaves an infield of
    // 37.2 by 19.
    const QRectF infield = r.adjusted(r.width() * 0.2, r.height() * 0.25, -r.width() * 0.2, -r.height() * 0.25);
    g.setBrush(QColor(60, 160, 60));
    g.drawRoundedRect(infield, infield.height() / 2, infield.height() / 2);
    // A number cloth with "V5".
    const QRectF cloth(r.center().x() - r.width() * 0.18, r.center().y() - r.height() * 0.2, r.width() * 0.36,
                       r.height() * 0.4);
    g.setPen(QPen(platform::clBlack, 1));
    g.setBrush(platform::clWhite);
    g.drawRect(cloth);
    // The text takes 70% of the cloth's height, but at least 6 pixels. A track 38 high gives a
    // cloth of 15.2 and a font of 10 pixels.
    QFont f = platform::pixelFont(QStringLiteral("Arial"), qMax(6, int(cloth.height() * 0.7)), true);
    g.setFont(f);
    g.setPen(platform::clNavy);
    g.drawText(cloth, Qt::AlignCenter, QStringLiteral("V5"));
}

TAboutBox::TAboutBox() : Form(QStringLiteral("TAboutBox"), 330, 231)
{
    using namespace platform;
    setWindowTitle(QStringLiteral("Sitrel "));
    setPosition(Position::MainFormCenter);
    setFormColor(clCream);

    // The window's own font, but for the two headings.
    const ControlFactory f(this, QStringLiteral("Tahoma"), 11);
    Panel1 = f.panel(QStringLiteral("Panel1"), 8, 8, 314, 177);
    Panel1->setColor(clSilver);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(2);

    ProgramIcon = new AboutPicture(Panel1, QStringLiteral("ProgramIcon"), 10, 10, 64, 40);
    const ControlFactory p = f.on(Panel1);
    // withFont yields a separate factory for this one label, so p keeps the window's font for the
    // labels that follow.
    ProductName = p.withFont(QStringLiteral("MS Sans Serif"), 13)
                      .label(QStringLiteral("ProductName"), 88, 12, 200, 18, QStringLiteral("Sitrel för V5"),
                             ControlFactory::TopLeft, ControlFactory::Bold);
    Version =
        p.label(QStringLiteral("Version"), 88, 32, 200, 16, QStringLiteral("version 19.6"), ControlFactory::TopLeft);
    Copyright = p.label(QStringLiteral("Copyright"), 10, 62, 140, 32,
                        QStringLiteral("Program för V5-spel,\nbyggt för vanliga spelare."), ControlFactory::TopLeft);
    Comments = p.label(QStringLiteral("Comments"), 160, 62, 146, 32,
                       QStringLiteral("Frågor och synpunkter\ntas emot på webbplatsen."), ControlFactory::TopLeft);
    Label1 = p.withFont(QStringLiteral("Arial"), 29)
                 .label(QStringLiteral("Label1"), 10, 102, 294, 36, QStringLiteral("Sitrel"), ControlFactory::Centre,
                        ControlFactory::Bold);
    Label2 = p.label(QStringLiteral("Label2"), 10, 144, 294, 18, qs(settings::webAddress()), ControlFactory::Centre);

    OKButton = f.button(QStringLiteral("OKButton"), 127, 193, 75, 28, QStringLiteral("OK"));
    platform::connectGuarded(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
}

void TAboutBox::OKButtonClick() { closeForm(); }

}  // namespace sitrel
