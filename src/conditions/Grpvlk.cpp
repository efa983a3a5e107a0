/*
 * Builds the group condition window from the Gruppvillkor tables and keeps the two in step
 * afterwards. User changes reach the tables through the controls' handlers, while other code goes
 * through the setters, which write control and table together. A bound lives twice, as the typed
 * text and as a byte held within 0..100; GransChange updates both at each edit and GransExit makes
 * the text match the byte when the focus leaves. The two free functions also work when no window
 * exists, by writing the tables alone, from which the constructor later fills its controls.
 */
#include "conditions/Grpvlk.h"

#include "platform/saves/TextFile.h"
#include "platform/text/Style.h"
#include "platform/text/Utf8.h"
#include "platform/windows/ControlFactory.h"
#include "platform/windows/Dialogs.h"
#include "platform/windows/Guarded.h"
#include "core/Globals.h"
#include "core/MainWindowControls.h"
#include "core/Windows.h"

#include <QFocusEvent>

#include <cstdint>
#include <optional>

namespace sitrel {

using namespace platform;

namespace {

const char* const GransNamn[6] = {"E1L", "E1H", "E2L", "E2H", "E3L", "E3H"};

}  // namespace

TGruppvillkor::TGruppvillkor() : Form(QStringLiteral("TGruppvillkor"), 633, 184)
{
    setWindowTitle(QStringLiteral("Gruppvillkor"));
    setBorderIcons(MinimizeButton::Remove);
    setStayOnTop(true);
    setFormColor(clConditionWindow);

    // The panels and their check boxes keep the window's own font; the texts are in Arial.
    const ControlFactory f(this, QStringLiteral("Tahoma"), 11);
    // The panels start at 2, 213 and 424, so the third ends at 632, just inside the form width of
    // 633.
    for (int g = 1; g <= 3; ++g) {
        Panel[g] = f.panel(QStringLiteral("Panel%1").arg(g), 2 + 211 * (g - 1), 2, 208, 181);
        Panel[g]->setColor(g == 3 ? clSilver : clConditionWindow);
        const ControlFactory boxes = f.on(Panel[g]);
        const ControlFactory pf = boxes.withFont(QStringLiteral("Arial"), 11);

        pf.label(QStringLiteral("LRubrik%1").arg(g), 42, 3, 160, 13, QStringLiteral("Villkor nr"),
                 Qt::AlignHCenter | Qt::AlignVCenter);
        for (int j = 1; j <= 10; ++j)
            pf.label(QStringLiteral("LKolumn%1_%2").arg(g).arg(j), 42 + 16 * (j - 1), 16, 13, 12,
                     QString::number(j % 10), Qt::AlignHCenter | Qt::AlignVCenter);
        for (int r = 1; r <= 10; ++r) {
            const int y = 29 + 12 * (r - 1);
            pf.label(QStringLiteral("LRad%1_%2").arg(g).arg(r), 3, y, 38, 12,
                     QStringLiteral("%1-%2").arg(10 * (r - 1) + 1).arg(10 * r));
            for (int j = 1; j <= 10; ++j) {
                // Row r and column j give the condition number: r = 3, j = 7 is condition 27.
                const int k = 10 * (r - 1) + j;
                CheckBox* cb = boxes.checkBox(QStringLiteral("CB%1%2").arg(g).arg(k), 42 + 16 * (j - 1), y, 13, 12);
                // A mouse click on a box takes no focus, so a bound edit being typed in keeps it
                // and GransExit does not run.
                cb->setFocusPolicy(Qt::TabFocus);
                // The state is set before the handler is connected, so filling the box from the
                // table does not write back to it.
                cb->setChecked(GruppvillkorMedlem[g][k] != 0);
                cb->setEnabled(GruppvillkorValbar[g][k] != 0);
                platform::connectGuarded(cb, &QCheckBox::toggled, this,
                                         [g, k](bool on) { GruppvillkorMedlem[g][k] = on ? 1 : 0; });
                CB[g][k] = cb;
            }
        }

        pf.label(QStringLiteral("LKrav%1").arg(g), 5, 155, 30, 20, QStringLiteral("Krav:"));
        for (int h = 0; h < 2; ++h) {
            // Group 2 has its lowest bound at i = 2 and its highest at i = 3, the index shared by
            // E, GransNamn and both bound tables.
            const int i = 2 * (g - 1) + h;
            Edit* e = pf.withSize(12).numberEdit(qs(GransNamn[i]), h == 0 ? 38 : 84, 155, 34, 20, 3,
                                                 qs(GruppvillkorGransText[i]));
            platform::connectGuarded(e, &Edit::changed, this, [this, i] { GransChange(i); });
            e->installEventFilter(this);
            E[i] = e;
        }
        pf.label(QStringLiteral("LStreck%1").arg(g), 74, 155, 8, 20, QStringLiteral("-"),
                 Qt::AlignHCenter | Qt::AlignVCenter);
        CBA[g] = boxes.checkBox(QStringLiteral("CBA%1").arg(g), 130, 158, 14, 14);
        CBA[g]->setChecked(GruppvillkorAktiv[g] != 0);
        platform::connectGuarded(CBA[g], &QCheckBox::toggled, this,
                                 [g](bool on) { GruppvillkorAktiv[g] = on ? 1 : 0; });
        pf.label(QStringLiteral("LAktiv%1").arg(g), 147, 155, 40, 20, QStringLiteral("aktiv"));
    }

    onActivate = [this] { FormActivate(); };
    onClose = [this] { FormClose(); };
}

void TGruppvillkor::FormActivate()
{
    if (V65x) {
        setTop(V65x->top() + 380);
        setLeft(V65x->left() + 68);
    }
    GruppvillkorOppet = 1;
    // Conditions may have been switched on or off while another window was active.
    UppdateraGruppvillkorRutor();
}

void TGruppvillkor::FormClose() { GruppvillkorOppet = 0; }

void TGruppvillkor::GransChange(int i)
{
    const QString text = E[i]->text();
    GruppvillkorGransText[i] = toStd(text);
    // An empty text keeps the last bound: with 12 stored, clearing the edit leaves 12 here while
    // the text table becomes empty.
    int64_t v = GruppvillkorGranser[i];
    if (!text.isEmpty()) {
        // The row engine reads the stored text by the same rule.
        if (const auto tal = parseInteger(toStd(text))) {
            v = *tal;
        } else {
            // Not a number: the stored bound goes back at once; that change
            // comes here again and finds a number.
            E[i]->setText(QString::number(GruppvillkorGranser[i]));
            // The nested call has already stored the restored text and its bound, so nothing is
            // left to do with the old text.
            return;
        }
    }
    // Clamping comes before the cast to a byte, where 300 would otherwise become 44. The edit
    // still shows 300 until GransExit replaces it with 100.
    if (v < 0)
        v = 0;
    if (v > 100)
        v = 100;
    GruppvillkorGranser[i] = static_cast<uint8_t>(v);
}

void TGruppvillkor::GransExit(int i)
{
    // The comparison is between texts, so an empty edit or a leading zero such as "05" also brings
    // the message and the rewrite.
    const QString stored = QString::number(GruppvillkorGranser[i]);
    if (E[i]->text() != stored) {
        showMessage(QStringLiteral("Antal villkor?"));
        E[i]->setText(stored);
    }
}

bool TGruppvillkor::eventFilter(QObject* watched, QEvent* event)
{
    // The edit is left only when the focus moves inside this window: a switch
    // to another window or a popup is no exit.
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // The filter gets only the watched object, so its index is looked up among the six
            // edits.
            for (int i = 0; i < 6; ++i) {
                if (watched != E[i])
                    continue;
                // Inside Qt's focus handling: an error stops here.
                try {
                    GransExit(i);
                } catch (...) {
                    platform::reportCurrentException();
                }
            }
        }
    }
    // The event is passed on, so the edit still does its own focus handling.
    return Form::eventFilter(watched, event);
}

void TGruppvillkor::setMedlem(int g, int k, bool ticked)
{
    CB[g][k]->setChecked(ticked);
    // Written directly as well, because toggled is not emitted when the box already has this
    // state.
    GruppvillkorMedlem[g][k] = ticked ? 1 : 0;
}

void TGruppvillkor::setValbar(int g, int k, bool enabled)
{
    // Enabling a box runs no handler here, so the table must be written alongside it.
    GruppvillkorValbar[g][k] = enabled ? 1 : 0;
    CB[g][k]->setEnabled(enabled);
}

void TGruppvillkor::setAktiv(int g, bool ticked)
{
    CBA[g]->setChecked(ticked);
    GruppvillkorAktiv[g] = ticked ? 1 : 0;
}

void TGruppvillkor::setGransText(int i, const QString& text)
{
    E[i]->setText(text);
    // The text is read back from the edit, since GransChange may have replaced one that is not a
    // number.
    GruppvillkorGransText[i] = toStd(E[i]->text());
}

void UppdateraGruppvillkorRutor()
{
    // MaxVillkor must stay within 100, the last index of the box table.
    for (int k = 1; k <= MaxVillkor; ++k) {
        const bool valbar = StartnrVillkorAktiv[k] == 1;
        for (int g = 1; g <= 3; ++g) {
            if (Gruppvillkor)
                Gruppvillkor->setValbar(g, k, valbar);
            else
                GruppvillkorValbar[g][k] = valbar ? 1 : 0;
        }
    }
}

void avmarkeraGruppvillkorAktiva()
{
    for (int g = 1; g <= 3; ++g) {
        if (Gruppvillkor)
            Gruppvillkor->setAktiv(g, false);
        else
            GruppvillkorAktiv[g] = 0;
    }
}

}  // namespace sitrel
