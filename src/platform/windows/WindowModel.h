#pragma once
// The rules of the program's windows, apart from the X server: which window
// keeps which above itself, which boxes run and which window each was opened
// from, which stay-on-top windows step down while a box runs, and which
// window has the keyboard after a box. What the rules ask of the desktop
// goes through Desktop (Desktop.h), so the rules are tried offscreen with a
// desktop of a test's own.
//
// The rules themselves are stated once, each with the test that holds it,
// in docs/architecture.md, under "Windows and their stacking"; this class
// is where they are kept.
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QWindow;

namespace sitrel::platform {

class WindowModel : public QObject {
public:
    // What the model asks of the layer of the program's own windows, the
    // forms (Form.h), which sets it as it makes its first window.
    struct Forms {
        // Whether the window is a form: it places itself, and its keeper
        // follows the rules above; any other window is kept by its
        // parent's window.
        std::function<bool(const QWidget*)> isForm;
        // The window a form belongs to while shown (nullptr: the main window).
        std::function<QWidget*(const QWidget*)> ownerOf;
        // The form the program's activation rule takes as active (may be
        // nullptr), and the main window.
        std::function<QWidget*()> activeForm;
        std::function<QWidget*()> mainForm;
        // What the toolkit tells of a window's frame, as the placement
        // rules read it (tests stand in for it: Form.h).
        std::function<QRect(const QWidget*)> frameOf;
    };

    static WindowModel& instance();

    // Watches every window of the program (once), with the forms' layer.
    void install(Forms forms);

    // A modeless form is about to be shown: the window manager is told
    // which window keeps it.
    void opening(QWidget* form);
    // The program shows the modeless form (Form::showModeless). Hidden, it
    // is opened from the window the player works in where that is another
    // modeless form in sight that no box keeps from the player, else from
    // its owner. Minimised, it comes back, after the windows that keep it
    // where the window manager minimised them along with it (it shows a
    // kept window only with its keeper), and a stay-on-top one is stated on
    // top again, in case the window manager let the state go meanwhile (a
    // window kept anew comes back withdrawn and mapped again, which states
    // it once more itself; metacity, the one seen to drop it, does so only
    // at such a withdrawal); while a box runs, that waits for the last box.
    void showingModeless(QWidget* form);
    void forget(QWidget* form);

    // Who has the keyboard is decided here alone, at these transitions (and
    // at those the toolkit tells, see eventFilter): the form layer tells
    // what happened and performs nothing of it itself.
    // The program brings the form to the player (shown or brought back from
    // minimised): raised and made active (shown from hidden, the window
    // manager does both as it maps it), and, mapped anew before the desktop
    // made it active, given the keyboard once mapped.
    void activate(QWidget* form);
    // Shows a box: with the keyboard where the program had it as the box
    // opened, else asking for attention and leaving the keyboard where it is.
    void showBox(QWidget* box);
    // The form the program takes as active after the active form `hidden`
    // went: the form that was active before it (`before`), while shown,
    // else the main window; nullptr where that is `hidden` itself or not
    // shown.
    QWidget* formAfterHidden(const QWidget* hidden, QWidget* before) const;
    // The active form was hidden and the program has taken the form
    // formAfterHidden names as active (Forms::activeForm): that one gets
    // the keyboard, unless a box runs or it is off the screen.
    void activeFormHidden(QWidget* form);

    // The window that keeps the form above itself.
    QWidget* keeperOf(const QWidget* form) const;
    // The modeless form the form was opened from, while known.
    QWidget* openerOf(const QWidget* form) const;
    // The boxes running, the innermost last.
    std::vector<QWidget*> boxes() const;
    // The window the player works in, the one rule for the window that a
    // box or a window opened now is opened from: the innermost box running;
    // else the window of the player's press or key being handled (the
    // desktop may not yet have made it active), else the window the desktop
    // made active, where it is in sight and no box; else the form the
    // program's activation rule takes as active (another program has the
    // keyboard), shown; else the main window. Never `opening`, the window
    // about to be shown; nullptr where nothing is left. A box belongs to
    // it while it runs, and the last box answered hands the keyboard back
    // to the first one's.
    QWidget* windowWorkedIn(const QWidget* opening) const;
    // Whether the boxes running keep the player from the window.
    bool blocked(const QWidget* window) const;
    // Whether the window, activated now, is raised over the program's other
    // windows (see above): only where it is covered.
    bool raisesOnActivation(const QWidget* window) const;
    // Whether a window lies over the window that the rules do not keep
    // there: another program's, or one of the program's that is no box,
    // does not stay on top and is not kept by the window. Where the desktop
    // cannot tell, the window counts as covered.
    bool covered(const QWidget* window) const;
    // Whether the window is kept by `keeper`, or by a window kept by it, or
    // was made for one of them.
    bool keeps(const QWidget* keeper, const QWidget* window) const;

protected:
    // Dispatches what the toolkit tells to the transitions below.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WindowModel() = default;
    // The transitions the toolkit tells of.
    void exposed(const QWindow* window);
    void shown(QWidget* window);
    void hidden(QWidget* window);
    void activated(QWidget* window);
    void deactivated(QWidget* window);
    void stateChanged(QWidget* window);
    // The toolkit's modality now keeps the player from the window, or no
    // longer (a box shown or gone).
    void blockedOrNot(QWidget* window, bool blocked);
    // The form was activated (by the player or the program).
    void used(QWidget* form);
    // Whether a window opened now is one the player asked for, with the
    // keyboard: the program has it, or it comes back to the program from a
    // box answered by the player's press being handled now.
    bool opensWithTheKeyboard() const;
    // The form, hidden, is shown from the modeless form `by`, in sight
    // (nullptr: from its owner).
    void openedFrom(QWidget* form, QWidget* by);
    // The window a box belongs to, above which a desktop that states only a
    // window's parent keeps it: a form's owner (the window it is opened
    // from while it runs), another box's parent's window (the window it was
    // made for), else the window the player worked in as the box opened.
    QWidget* windowOfBox(const QWidget* box) const;
    void boxOpening(QWidget* box);
    void boxClosing(QWidget* box);
    void keeperHidden(QWidget* keeper);
    void stepDown(QWidget* window, bool raise);
    void placeBox(const QWindow* window);
    void giveTheBoxItsKeyboard(QWidget* box);
    // `presses`: the player's presses as the window came back; one since
    // means the player went on, and the keyboard stays where it went.
    void cameBack(QWidget* form, unsigned presses);
    void remapping();
    // A window minimised takes along the windows opened from it, directly
    // or through another, that are in sight; brought back, it brings back
    // those it took along.
    void minimisedOrBack(QWidget* window);
    bool isForm(const QWidget* w) const { return m_forms.isForm && m_forms.isForm(w); }

    Forms m_forms;
    struct Opened {
        QPointer<QWidget> form;
        QPointer<QWidget> by;
    };
    std::vector<Opened> m_openers;
    std::vector<QPointer<QWidget>> m_boxes;           // the innermost last
    std::vector<QPointer<QWidget>> m_steppedDown;     // stay-on-top windows out of the top layer
    std::vector<QPointer<QWidget>> m_unplaced;        // boxes not yet in sight
    std::vector<QPointer<QWidget>> m_keptWhileDown;   // windows kept anew while minimised, not yet back
    std::vector<QPointer<QWidget>> m_remapped;        // windows kept anew, ...
    std::vector<QPointer<QWidget>> m_remappedUnseen;  // ... those mapped again and not yet in sight, ...
    unsigned m_pressesAtRemap = 0;                    // ... with the player's presses and keys then
    // What the model knows of the keyboard, all of it.
    struct Keyboard {
        std::vector<QPointer<QWidget>> used;      // the forms by their last activation, the latest last
        QPointer<QWidget> lastWithIt;             // the window of the program that had it last
        QPointer<QWidget> backTo;                 // the window the player worked in as the first box opened
        QPointer<QWidget> handedTo;               // the window a box answered handed it to, ...
        unsigned pressesAtHandOver = 0;           // ... with the player's presses and keys then, ...
        bool askedAgain = false;                  // ... and whether it was asked for once more
        bool handBackWaits = false;               // the hand-back waits for the window manager to let the box go
        bool comingBack = false;                  // on its way back from a box answered
        QPointer<QWidget> activating;             // the form the program asked to make active, ...
        unsigned pressesAtActivating = 0;         // ... with the player's presses and keys then
        QPointer<QWidget> shownNow;               // a modeless form shown, not yet in sight
        QPointer<QWidget> minimisedWithIt;        // the form minimised with it, ...
        unsigned pressesAtMinimised = 0;          // ... with the player's presses and keys then
        std::vector<QPointer<QWidget>> askedFor;  // boxes opened with it, not yet in sight
        QPointer<QWidget> boxOpenedWithIt;        // the last box opened with it
    } m_keyboard;
    struct TookAlong {
        QPointer<QWidget> window;
        std::vector<QPointer<QWidget>> along;
    };
    std::vector<TookAlong> m_tookAlong;  // windows minimised, with the windows they took along
    bool m_installed = false;
};

}  // namespace sitrel::platform
