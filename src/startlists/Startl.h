#pragma once
// "Avd 1" ... "Avd 7": the start list of one leg in a small window beside
// the main window, one row per start number with stake, odds, number and
// horse. Which columns show is decided by the main window's three signal
// shapes (lime: shown). The windows only display.

#include "platform/windows/Controls.h"
#include "platform/windows/Form.h"

#include <QObject>

namespace sitrel {

class TStartlista : public platform::Form {
    Q_OBJECT
public:
    TStartlista(int leg, const char* className, int designLeft, int designTop, int clientWidth, int clientHeight,
                bool minMaxButtons);

    int leg() const { return m_leg; }
    // The left offset from the main window by leg: 106, 167, ... 472.
    static int offset(int leg);

    void FormCreate();
    void FormActivate();

    platform::Label* s[16] = {};  // stake share
    platform::Label* o[16] = {};  // odds
    platform::Label* n[16] = {};  // start number
    platform::Label* h[16] = {};  // horse

private:
    void fitSizeToLabels();
    int m_leg;
};

class TStartlista1 : public TStartlista {
public:
    TStartlista1() : TStartlista(1, "TStartlista1", 106, 124, 199, 243, false) {}
};
class TStartlista2 : public TStartlista {
public:
    TStartlista2() : TStartlista(2, "TStartlista2", 167, 124, 199, 246, false) {}
};
class TStartlista3 : public TStartlista {
public:
    TStartlista3() : TStartlista(3, "TStartlista3", 228, 124, 218, 351, true) {}
};
class TStartlista4 : public TStartlista {
public:
    TStartlista4() : TStartlista(4, "TStartlista4", 289, 124, 226, 348, true) {}
};
class TStartlista5 : public TStartlista {
public:
    TStartlista5() : TStartlista(5, "TStartlista5", 350, 124, 225, 348, true) {}
};
class TStartlista6 : public TStartlista {
public:
    TStartlista6() : TStartlista(6, "TStartlista6", 412, 125, 178, 348, true) {}
};
class TStartlista7 : public TStartlista {
public:
    TStartlista7() : TStartlista(7, "TStartlista7", 473, 125, 266, 348, true) {}
};

namespace mainwindow {

// The mouse-down of the main window's three signal shapes: red and lime in
// turn.
void SignalMouseDown(platform::Shape* shape);

}  // namespace mainwindow

}  // namespace sitrel
