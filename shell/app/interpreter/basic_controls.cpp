// The basic controls: label, edit, spin edit, memo, button, check box, radio
// button, bit button (which the action kinds build on) and image. Each reads
// the common head (EVENT, ALIGN and the geometry), then its own keys, and
// gets its handler after every value is set, so building it fires none of
// its events.
#include "interpreter/click_filter.h"
#include "interpreter/default_button_filter.h"
#include "interpreter/kind_builders.h"
#include "interpreter/script_form.h"
#include "interpreter/script_page.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTextDocument>
#include <QToolButton>

#include <stdexcept>

namespace {

Qt::Alignment vertical(const KindBuild &build)
{
    switch (GetDescTextLayout(build.Line, QStringLiteral("LAYOUT"), QStringLiteral("tlTop"))) {
    case TTextLayout::tlCenter:
        return Qt::AlignVCenter;
    case TTextLayout::tlBottom:
        return Qt::AlignBottom;
    default:
        return Qt::AlignTop;
    }
}

// The window or page that holds the control.
QWidget *formOf(QWidget *control)
{
    for (QWidget *widget = control; widget; widget = widget->parentWidget())
        if (qobject_cast<TScriptForm *>(widget) || qobject_cast<TScriptPage *>(widget))
            return widget;
    return control->window();
}

void readDefault(const KindBuild &build, QAbstractButton *button)
{
    if (DescBool(build, "DEFAULT", "False"))
        TDefaultButtonFilter::SetDefault(formOf(button), button);
}

// A click on a button, check box or radio button leaves the focus where it
// was: keys typed while its event runs reach the field being typed in, not
// the button, which a blank among them would press again. Tab still
// reaches it.
void takeNoFocusFromClicks(QAbstractButton *button)
{
    button->setFocusPolicy(Qt::TabFocus);
}

// bkCustom has no glyph.
const QStyle::StandardPixmap kindGlyphs[] = {
    QStyle::SP_CustomBase,         QStyle::SP_DialogOkButton,       QStyle::SP_DialogCancelButton,
    QStyle::SP_DialogHelpButton,   QStyle::SP_DialogYesButton,      QStyle::SP_DialogNoButton,
    QStyle::SP_DialogCloseButton,  QStyle::SP_DialogAbortButton,    QStyle::SP_DialogRetryButton,
    QStyle::SP_DialogIgnoreButton, QStyle::SP_DialogYesToAllButton,
};

}  // namespace

void BuildLabel(KindBuild &Build)
{
    auto *label = NewControl<QLabel>(Build);
    const ControlHead head = ReadControlHead(Build, label);
    label->setTextFormat(Qt::PlainText);
    label->setText(DescText(Build, "CAPTION"));
    label->setToolTip(DescText(Build, "HINT"));
    label->setAlignment(DescHorizontal(Build) | vertical(Build));
    label->setAutoFillBackground(!DescBool(Build, "TRANSPARENT", "True"));
    FinishControl(Build, label, head);
}

void BuildEdit(KindBuild &Build)
{
    ScriptHost &host = Build.Host;
    auto *edit = NewControl<QLineEdit>(Build);
    const ControlHead head = ReadControlHead(Build, edit);
    edit->setText(DescText(Build, "TEXT"));
    edit->setToolTip(DescText(Build, "HINT"));
    edit->setAlignment(DescHorizontal(Build) | Qt::AlignVCenter);
    edit->setReadOnly(DescBool(Build, "READONLY", "False"));
    QObject::connect(edit, &QLineEdit::textChanged, host.EventReceiver(), [&host, edit] { host.ScriptEditChange(edit); });
    FinishControl(Build, edit, head);
}

void BuildSpinEdit(KindBuild &Build)
{
    ScriptHost &host = Build.Host;
    auto *spin = NewControl<QSpinBox>(Build);
    const ControlHead head = ReadControlHead(Build, spin);
    spin->setSingleStep(DescInt(Build, "INCREMENT", "1"));
    spin->setRange(DescInt(Build, "MIN", "0"), DescInt(Build, "MAX", "100"));
    spin->setValue(DescInt(Build, "VALUE", "50"));
    spin->setPrefix(DescText(Build, "PREFIX"));
    spin->setSpecialValueText(DescText(Build, "SPECIALTEXT"));
    spin->setSuffix(DescText(Build, "SUFFIX"));
    spin->setWrapping(DescBool(Build, "WRAP", "False"));
    spin->setToolTip(DescText(Build, "HINT"));
    QObject::connect(spin, &QSpinBox::valueChanged, host.EventReceiver(),
                     [&host, spin](int value) { host.ScriptSpinEditChanged(spin, value); });
    FinishControl(Build, spin, head);
}

void BuildMemo(KindBuild &Build)
{
    ScriptHost &host = Build.Host;
    auto *memo = NewControl<QPlainTextEdit>(Build);
    const ControlHead head = ReadControlHead(Build, memo);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setPlainText(DescItems(Build, "LINES").join(u'\n'));
    memo->setToolTip(DescText(Build, "HINT"));
    QTextOption option = memo->document()->defaultTextOption();
    option.setAlignment(DescHorizontal(Build));
    memo->document()->setDefaultTextOption(option);
    memo->setReadOnly(DescBool(Build, "READONLY", "False"));
    QObject::connect(memo, &QPlainTextEdit::textChanged, host.EventReceiver(),
                     [&host, memo] { host.ScriptMemoChange(memo); });
    FinishControl(Build, memo, head);
}

void BuildButton(KindBuild &Build)
{
    ScriptHost &host = Build.Host;
    auto *button = NewControl<QPushButton>(Build);
    const ControlHead head = ReadControlHead(Build, button);
    button->setText(DescText(Build, "CAPTION"));
    button->setToolTip(DescText(Build, "HINT"));
    takeNoFocusFromClicks(button);
    readDefault(Build, button);
    QObject::connect(button, &QPushButton::clicked, host.EventReceiver(),
                     [&host, button] { host.ScriptButtonClick(button); });
    FinishControl(Build, button, head);
}

// TCHECKBOX and TRADIOBUTTON.
void BuildCheckBox(KindBuild &Build)
{
    ScriptHost &host = Build.Host;
    const bool radio = Build.Kind == TComponentKind::TRADIOBUTTON;
    QAbstractButton *box = radio ? static_cast<QAbstractButton *>(NewControl<QRadioButton>(Build))
                                 : NewControl<QCheckBox>(Build);
    const ControlHead head = ReadControlHead(Build, box);
    box->setText(DescText(Build, "CAPTION"));
    box->setToolTip(DescText(Build, "HINT"));
    box->setChecked(DescBool(Build, "CHECKED", "False"));
    takeNoFocusFromClicks(box);
    // A check box reports every change of its state, a radio button the one
    // that checks it.
    if (radio)
        QObject::connect(box, &QAbstractButton::toggled, host.EventReceiver(), [&host, box](bool checked) {
            if (checked)
                host.ScriptRadioButtonClick(box);
        });
    else
        QObject::connect(box, &QAbstractButton::toggled, host.EventReceiver(),
                         [&host, box] { host.ScriptCheckBoxClick(box); });
    FinishControl(Build, box, head);
}

QToolButton *BuildBitButton(KindBuild &Build, const char *DefaultKind, int FormTag, ComponentHandler Handler)
{
    ScriptHost &host = Build.Host;
    auto *button = NewControl<QToolButton>(Build);
    ControlHead head = ReadControlHead(Build, button);
    button->setToolTip(DescText(Build, "HINT"));
    takeNoFocusFromClicks(button);
    const TBitBtnKind kind =
        GetDescBitBtnKind(Build.Line, QStringLiteral("KIND"), QLatin1String(DefaultKind));
    if (kind != TBitBtnKind::bkCustom)
        button->setIcon(button->style()->standardIcon(kindGlyphs[int(kind)], nullptr, button));
    // The tool button sets text beside or under its glyph only: a glyph
    // below the text is drawn above it.
    switch (GetDescButtonLayout(Build.Line, QStringLiteral("LAYOUT"), QStringLiteral("blGlyphLeft"))) {
    case TButtonLayout::blGlyphLeft:
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        break;
    case TButtonLayout::blGlyphRight:
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setLayoutDirection(Qt::RightToLeft);
        break;
    default:
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    }
    readDefault(Build, button);
    button->setText(DescText(Build, "CAPTION"));
    if (FormTag >= 0)
        head.Tag = FormTag;
    QObject::connect(button, &QToolButton::clicked, host.EventReceiver(),
                     [&host, button, Handler] { (host.*Handler)(button); });
    FinishControl(Build, button, head);
    return button;
}

void BuildBitBtn(KindBuild &Build)
{
    BuildBitButton(Build, "bkCustom", -1, &ScriptHost::ScriptButtonClick);
}

void BuildImage(KindBuild &Build)
{
    ScriptHost &host = Build.Host;
    // Read first: a picture that cannot be read ends the pass with nothing
    // of this line built.
    QPixmap picture;
    if (const QString file = DescFile(Build, "FILE"); !file.isEmpty() && !picture.load(file))
        throw std::runtime_error("The picture file " + file.toStdString() + " cannot be read.");
    auto *image = NewControl<QLabel>(Build);
    const ControlHead head = ReadControlHead(Build, image);
    if (!picture.isNull())
        image->setPixmap(picture);
    image->setToolTip(DescText(Build, "HINT"));
    image->setAlignment(DescBool(Build, "CENTER", "True") ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
    image->setScaledContents(DescBool(Build, "STRETCH", "False"));
    image->setAutoFillBackground(!DescBool(Build, "TRANSPARENT", "True"));
    QObject::connect(TClickFilter::Install(image), &TClickFilter::Clicked, host.EventReceiver(),
                     [&host, image] { host.ScriptButtonClick(image); });
    FinishControl(Build, image, head);
}
