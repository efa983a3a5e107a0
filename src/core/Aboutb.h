#pragma once
// The about window.
#include "platform/windows/Controls.h"
#include "platform/windows/Form.h"

namespace sitrel {

// The small picture of the about window: a track oval with a horse's number
// cloth, drawn here rather than loaded.
class AboutPicture : public QWidget {
    Q_OBJECT
public:
    AboutPicture(QWidget* parent, const QString& name, int x, int y, int w, int h);

protected:
    void paintEvent(QPaintEvent* e) override;
};

class TAboutBox : public platform::Form {
    Q_OBJECT
public:
    TAboutBox();

    platform::Panel* Panel1;
    AboutPicture* ProgramIcon;
    platform::Label* ProductName;
    platform::Label* Version;
    platform::Label* Copyright;
    platform::Label* Comments;
    platform::Label* Label1;  // "Sitrel" in a larger font
    platform::Label* Label2;  // the web address
    platform::Button* OKButton;

    void OKButtonClick();
};

}  // namespace sitrel
