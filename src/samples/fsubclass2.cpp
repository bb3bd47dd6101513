/*
 * A sample form that shows what a subclassing source reports about its window. createControls
 * builds a label, a text box, a button, three indexed report labels, a list and a file menu. Every
 * accessor loads the form before returning a control. Form_Load places the window, clears the
 * report lines and hooks a cWndSubclass source to the form; Form_Unload unhooks it and drops it.
 * The mSubclassForm_ handlers write what they receive into Label1, the Label2 lines and List1, and
 * the empty ones ignore their reports.
 */
#include "fsubclass2.h"

#include "program.h"
#include "runtimeerror.h"
#include "screen.h"

#include <QFontMetrics>
#include <QLabel>
#include <QWidget>

#include <string>

namespace {

std::string nameOf(const rt::ObjectRef &control)
{
    // The control's Name is read by late-bound property get and turned into text.
    return rt::toText(rt::CallByName(control, "Name", rt::CallType::Get));
}

// Below this a report would be hard to read; it wraps instead.
constexpr qreal SmallestReportPointSize = 6.5;

/// The label's own font, made just small enough for `text` to fit its width on one line: the
/// position reports, with five-digit and negative values, are wider than the line designed for
/// them at the usual desktop font sizes.
QFont fontToFit(const QLabel &label, const QString &text)
{
    // The parent's font counts as the designed size, so a label shrunk by an earlier report grows
    // back when a shorter text fits.
    const QFont designed = label.parentWidget() ? label.parentWidget()->font() : label.font();
    const int room = label.contentsRect().width();
    const int needed = QFontMetrics(designed).horizontalAdvance(text);
    // A font set in pixels has no point size (pointSizeF is not positive) and is kept as it is.
    if (needed <= room || designed.pointSizeF() <= 0)
        return designed;
    QFont smaller = designed;
    // The first guess scales by room/needed, e.g. 9 pt with 300 px of room and 360 px needed gives
    // 7.5 pt. The loop then steps down by 0.25 pt until the measured text fits, since width does
    // not scale exactly with size.
    qreal size = designed.pointSizeF() * room / needed;
    for (; size > SmallestReportPointSize; size -= 0.25) {
        smaller.setPointSizeF(size);
        if (QFontMetrics(smaller).horizontalAdvance(text) <= room)
            return smaller;
    }
    smaller.setPointSizeF(SmallestReportPointSize);
    return smaller;
}

} // namespace

fsubclass2::fsubclass2()
    : rt::TopLevelForm("fsubclass2")
{
    setDesignCaption("Prueba de subclasificar formularios");
    setDesignClientSize(4995, 4800);
}

void fsubclass2::createControls()
{
    m_label1 = addControl<rt::Label>("Label1", 180, 330, 2175, 555);
    m_label1->setCaption("Label1");
    m_text1 = addControl<rt::TextBox>("Text1", 2430, 330, 1245, 525);
    m_text1->setText("Text1");
    m_command1 = addControl<rt::CommandButton>("Command1", 2430, 960, 1245, 525);
    m_command1->setCaption("Command1");
    for (int i = 0; i < 3; ++i) {
        // All three share the name Label2 and differ by index 0–2, one line every 300 units down.
        m_label2[i] = addControl<rt::Label>("Label2", 180, 1980 + 300 * i, 4485, 255, i);
        m_label2[i]->setCaption("Label2");
    }
    m_list1 = addControl<rt::ListBox>("List1", 180, 2940, 4515, 1620);

    m_mnuFicheros = addMenu("mnuFicheros", "&Ficheros");
    m_mnuAbrir = addMenu("mnuAbrir", "&Abrir...", m_mnuFicheros.get());
    m_mnuGuardar = addMenu("mnuGuardar", "&Guardar...", m_mnuFicheros.get());
    m_mnuSep = addMenu("mnuSep", "-", m_mnuFicheros.get());
    m_mnuSalir = addMenu("mnuSalir", "&Salir", m_mnuFicheros.get());
    // The handlers capture this, so they belong to this form's lifetime.
    m_mnuAbrir->onClick = [this] { mnuAbrir_Click(); };
    m_mnuGuardar->onClick = [this] { mnuGuardar_Click(); };
    m_mnuSalir->onClick = [this] { mnuSalir_Click(); };
}

rt::Label &fsubclass2::Label1()
{
    // The members are set only in createControls, so each accessor runs ensureLoaded before
    // dereferencing.
    ensureLoaded();
    return *m_label1;
}

rt::TextBox &fsubclass2::Text1()
{
    ensureLoaded();
    return *m_text1;
}

rt::CommandButton &fsubclass2::Command1()
{
    ensureLoaded();
    return *m_command1;
}

rt::Label &fsubclass2::Label2(int index)
{
    ensureLoaded();
    // An index outside 0–2 raises SubscriptOutOfRange instead of reading past the array.
    if (index < 0 || index >= static_cast<int>(m_label2.size()))
        throw RuntimeError(errnum::SubscriptOutOfRange, "fsubclass2",
                           "El subíndice está fuera del intervalo");
    return *m_label2[static_cast<std::size_t>(index)];
}

rt::ListBox &fsubclass2::List1()
{
    ensureLoaded();
    return *m_list1;
}

rt::Menu &fsubclass2::mnuFicheros()
{
    ensureLoaded();
    return *m_mnuFicheros;
}

rt::Menu &fsubclass2::mnuAbrir()
{
    ensureLoaded();
    return *m_mnuAbrir;
}

rt::Menu &fsubclass2::mnuGuardar()
{
    ensureLoaded();
    return *m_mnuGuardar;
}

rt::Menu &fsubclass2::mnuSep()
{
    ensureLoaded();
    return *m_mnuSep;
}

rt::Menu &fsubclass2::mnuSalir()
{
    ensureLoaded();
    return *m_mnuSalir;
}

void fsubclass2::placeClientArea()
{
    // The design place is that of the client area, below the menu bar and inside whatever frame
    // the desktop draws; a window's geometry, unlike its position, leaves that frame out.
    QWidget *frame = frameWidget();
    // The client's offset in the frame is the menu bar plus any border.
    const QPoint clientInFrame = clientWidget()->mapTo(frame, QPoint(0, 0));
    const QPoint client(rt::twipsToPixelsX(3810), rt::twipsToPixelsY(1605));
    // For example, with the client 21 px below the frame's top and the design point at (254, 107),
    // the frame goes to (254, 86).
    frame->setGeometry(QRect(client - clientInFrame, frame->size()));
}

void fsubclass2::report(int line, const std::string &text)
{
    rt::Label &label = Label2(line);
    // The font is refitted only when the label has a widget; the caption is set either way.
    if (QLabel *widget = label.label())
        widget->setFont(fontToFit(*widget, QString::fromStdString(text)));
    label.setCaption(text);
}

void fsubclass2::Form_Load()
{
    placeClientArea();
    Label2(0).setCaption("");
    Label2(1).setCaption("");
    Label2(2).setCaption("");
    // The source is given the form itself as a shared pointer, and it keeps it while hooked.
    auto self = std::static_pointer_cast<fsubclass2>(shared_from_this());
    mSubclassForm = cWndSubclass::create(self);
    mSubclassForm->Hook(self);
}

void fsubclass2::Form_Unload(std::int16_t & /*Cancel*/)
{
    // A form unloaded without having loaded the source has nothing to unhook.
    if (!mSubclassForm)
        return;
    // The form is unhooked before the source is released, so the source holds no window when it
    // goes.
    mSubclassForm->Hook(nullptr);
    // The source keeps the window it hooked; held on here as well, the two would keep each
    // other alive for good.
    mSubclassForm.reset();
}

void fsubclass2::mSubclassForm_Activate()
{
    Label2(2).setCaption("Activate");
}

void fsubclass2::mSubclassForm_Deactivate()
{
    Label2(2).setCaption("Deactivate");
}

void fsubclass2::mSubclassForm_MenuSelected(std::int32_t mnuItem, std::int32_t & /*mnuFlags*/,
                                            std::int32_t /*hMenu*/)
{
    // Every call adds a line; nothing here ever clears the list.
    List1().AddItem("Has seleccionado el menú: " + std::to_string(mnuItem));
}

void fsubclass2::mSubclassForm_MouseEnter()
{
    Label1().setCaption("MouseEnter");
}

void fsubclass2::mSubclassForm_MouseLeave()
{
    Label1().setCaption("MouseLeave");
}

void fsubclass2::mSubclassForm_MouseEnterOn(rt::ObjectRef &unControl)
{
    Label1().setCaption("MouseEnterOn: " + nameOf(unControl));
}

void fsubclass2::mSubclassForm_MouseLeaveOn(rt::ObjectRef &unControl)
{
    Label1().setCaption("MouseLeaveOn: " + nameOf(unControl));
}

void fsubclass2::mSubclassForm_MouseWheel(std::int32_t /*wKeys*/, std::int32_t /*zDelta*/,
                                          std::int32_t /*xPos*/, std::int32_t /*yPos*/)
{
    Label2(2).setCaption("Se ha movido la rueda del ratón");
}

void fsubclass2::mSubclassForm_Move(std::int32_t wLeft, std::int32_t wTop)
{
    report(0, "Posición del formulario: Left= " + std::to_string(wLeft) +
                  ", Top= " + std::to_string(wTop));
}

void fsubclass2::mSubclassForm_WindowPosChanged(std::int32_t wLeft, std::int32_t wTop,
                                                std::int32_t wWidth, std::int32_t wHeight)
{
    report(1, "WndPosChanged: L:" + std::to_string(wLeft) + ", T:" + std::to_string(wTop) +
                  ", W:" + std::to_string(wWidth) + ", H:" + std::to_string(wHeight));
}

// These reports are accepted and ignored.
void fsubclass2::mSubclassForm_DisplayChange(std::int32_t, std::int32_t, std::int32_t) {}
void fsubclass2::mSubclassForm_FontChange() {}
void fsubclass2::mSubclassForm_LowMemory() {}
void fsubclass2::mSubclassForm_MSG(std::int32_t, std::int32_t, std::int32_t) {}
void fsubclass2::mSubclassForm_SetCursor(rt::ObjectRef &, std::int32_t, std::int32_t) {}

void fsubclass2::mnuAbrir_Click()
{
    Label2(2).setCaption("Has seleccionado el menú Abrir");
}

void fsubclass2::mnuGuardar_Click()
{
    Label2(2).setCaption("Has seleccionado el menú Guardar");
}

void fsubclass2::mnuSalir_Click()
{
    // The report is written first, so that it stays visible whatever the answer.
    Label2(2).setCaption("Has seleccionado el menú Salir");
    // Unload runs only on a Yes answer; No leaves the form as it is.
    if (rt::MsgBox("¿quieres terminar el programa?", rt::vbYesNo + rt::vbQuestion,
                   "Cerrar el ejemplo") == rt::vbYes)
        Unload();
}
