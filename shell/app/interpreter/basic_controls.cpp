// The basic controls: label, edit, spin edit, memo, button, check box, radio
// button, bit button and image. Each reads the common head (EVENT, ALIGN and
// the geometry), then its own keys, and gets its handler after every value
// is set, so building it fires none of its events.
#include "forms/main_form.h"
#include "interpreter/align_layout.h"
#include "interpreter/click_filter.h"
#include "interpreter/default_button_filter.h"
#include "interpreter/kind_builders.h"
#include "interpreter/script_form.h"
#include "interpreter/script_page.h"

#include <QCheckBox>
#include <QFileInfo>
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

struct Head {
    int tag;
    TAlign align;
};

template <typename Control> Control *newControl(const KindBuild &build)
{
    auto *control = new Control(ClientArea(build.Parent));
    control->setObjectName(build.Name);
    return control;
}

Head readHead(const KindBuild &build, QWidget *control)
{
    const Head head{DescBool(build, "EVENT", "False") ? 1 : 0,
                    GetDescAlign(build.Line, QStringLiteral("ALIGN"), QStringLiteral("alNone"))};
    control->setGeometry(DescInt(build, "LEFT", "0"), DescInt(build, "TOP", "0"),
                         DescInt(build, "WIDTH", "0"), DescInt(build, "HEIGHT", "0"));
    return head;
}

// Shown, placed by its alignment and listed; after its handler is set.
void finish(const KindBuild &build, QWidget *control, const Head &head)
{
    if (head.align != TAlign::alNone && head.align != TAlign::alCustom)
        AlignLayout::Of(control->parentWidget())->AddAligned(control, head.align);
    control->show();
    AppendComponent(build, control, head.tag);
}

Qt::Alignment horizontal(const KindBuild &build)
{
    switch (GetDescAlignment(build.Line, QStringLiteral("ALIGNMENT"), QStringLiteral("taLeftJustify"))) {
    case TAlignment::taRightJustify:
        return Qt::AlignRight;
    case TAlignment::taCenter:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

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

// bkCustom has no glyph.
const QStyle::StandardPixmap kindGlyphs[] = {
    QStyle::SP_CustomBase,         QStyle::SP_DialogOkButton,       QStyle::SP_DialogCancelButton,
    QStyle::SP_DialogHelpButton,   QStyle::SP_DialogYesButton,      QStyle::SP_DialogNoButton,
    QStyle::SP_DialogCloseButton,  QStyle::SP_DialogAbortButton,    QStyle::SP_DialogRetryButton,
    QStyle::SP_DialogIgnoreButton, QStyle::SP_DialogYesToAllButton,
};

// The picture file: under the settings' Path, else as written, else none.
QString pictureFile(const KindBuild &build)
{
    const QString value = DescText(build, "FILE");
    if (value.isEmpty())
        return {};
    if (QFileInfo(build.Main.FPath + value).isFile())
        return build.Main.FPath + value;
    return QFileInfo(value).isFile() ? value : QString();
}

}  // namespace

void BuildLabel(KindBuild &Build)
{
    auto *label = newControl<QLabel>(Build);
    const Head head = readHead(Build, label);
    label->setTextFormat(Qt::PlainText);
    label->setText(DescText(Build, "CAPTION"));
    label->setToolTip(DescText(Build, "HINT"));
    label->setAlignment(horizontal(Build) | vertical(Build));
    label->setAutoFillBackground(!DescBool(Build, "TRANSPARENT", "True"));
    finish(Build, label, head);
}

void BuildEdit(KindBuild &Build)
{
    TMainForm &main = Build.Main;
    auto *edit = newControl<QLineEdit>(Build);
    const Head head = readHead(Build, edit);
    edit->setText(DescText(Build, "TEXT"));
    edit->setToolTip(DescText(Build, "HINT"));
    edit->setAlignment(horizontal(Build) | Qt::AlignVCenter);
    edit->setReadOnly(DescBool(Build, "READONLY", "False"));
    QObject::connect(edit, &QLineEdit::textChanged, &main, [&main, edit] { main.ScriptEditChange(edit); });
    finish(Build, edit, head);
}

void BuildSpinEdit(KindBuild &Build)
{
    TMainForm &main = Build.Main;
    auto *spin = newControl<QSpinBox>(Build);
    const Head head = readHead(Build, spin);
    spin->setSingleStep(DescInt(Build, "INCREMENT", "1"));
    spin->setRange(DescInt(Build, "MIN", "0"), DescInt(Build, "MAX", "100"));
    spin->setValue(DescInt(Build, "VALUE", "50"));
    spin->setPrefix(DescText(Build, "PREFIX"));
    spin->setSpecialValueText(DescText(Build, "SPECIALTEXT"));
    spin->setSuffix(DescText(Build, "SUFFIX"));
    spin->setWrapping(DescBool(Build, "WRAP", "False"));
    spin->setToolTip(DescText(Build, "HINT"));
    QObject::connect(spin, &QSpinBox::valueChanged, &main,
                     [&main, spin](int value) { main.ScriptSpinEditChanged(spin, value); });
    finish(Build, spin, head);
}

void BuildMemo(KindBuild &Build)
{
    TMainForm &main = Build.Main;
    auto *memo = newControl<QPlainTextEdit>(Build);
    const Head head = readHead(Build, memo);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    QStringList lines;
    for (QString items = DescText(Build, "LINES"); !items.isEmpty();)
        lines.append(SplitItemList(items));
    memo->setPlainText(lines.join(u'\n'));
    memo->setToolTip(DescText(Build, "HINT"));
    QTextOption option = memo->document()->defaultTextOption();
    option.setAlignment(horizontal(Build));
    memo->document()->setDefaultTextOption(option);
    memo->setReadOnly(DescBool(Build, "READONLY", "False"));
    QObject::connect(memo, &QPlainTextEdit::textChanged, &main,
                     [&main, memo] { main.ScriptMemoChange(memo); });
    finish(Build, memo, head);
}

void BuildButton(KindBuild &Build)
{
    TMainForm &main = Build.Main;
    auto *button = newControl<QPushButton>(Build);
    const Head head = readHead(Build, button);
    button->setText(DescText(Build, "CAPTION"));
    button->setToolTip(DescText(Build, "HINT"));
    readDefault(Build, button);
    QObject::connect(button, &QPushButton::clicked, &main,
                     [&main, button] { main.ScriptButtonClick(button); });
    finish(Build, button, head);
}

// TCHECKBOX and TRADIOBUTTON.
void BuildCheckBox(KindBuild &Build)
{
    TMainForm &main = Build.Main;
    const bool radio = Build.Kind == TComponentKind::TRADIOBUTTON;
    QAbstractButton *box = radio ? static_cast<QAbstractButton *>(newControl<QRadioButton>(Build))
                                 : newControl<QCheckBox>(Build);
    const Head head = readHead(Build, box);
    box->setText(DescText(Build, "CAPTION"));
    box->setToolTip(DescText(Build, "HINT"));
    box->setChecked(DescBool(Build, "CHECKED", "False"));
    // A check box reports every change of its state, a radio button the one
    // that checks it.
    if (radio)
        QObject::connect(box, &QAbstractButton::toggled, &main, [&main, box](bool checked) {
            if (checked)
                main.ScriptRadioButtonClick(box);
        });
    else
        QObject::connect(box, &QAbstractButton::toggled, &main,
                         [&main, box] { main.ScriptCheckBoxClick(box); });
    finish(Build, box, head);
}

void BuildBitBtn(KindBuild &Build)
{
    TMainForm &main = Build.Main;
    auto *button = newControl<QToolButton>(Build);
    const Head head = readHead(Build, button);
    button->setToolTip(DescText(Build, "HINT"));
    const TBitBtnKind kind =
        GetDescBitBtnKind(Build.Line, QStringLiteral("KIND"), QStringLiteral("bkCustom"));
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
    QObject::connect(button, &QToolButton::clicked, &main,
                     [&main, button] { main.ScriptButtonClick(button); });
    finish(Build, button, head);
}

void BuildImage(KindBuild &Build)
{
    TMainForm &main = Build.Main;
    // Read first: a picture that cannot be read ends the pass with nothing
    // of this line built.
    QPixmap picture;
    if (const QString file = pictureFile(Build); !file.isEmpty() && !picture.load(file))
        throw std::runtime_error("The picture file " + file.toStdString() + " cannot be read.");
    auto *image = newControl<QLabel>(Build);
    const Head head = readHead(Build, image);
    if (!picture.isNull())
        image->setPixmap(picture);
    image->setToolTip(DescText(Build, "HINT"));
    image->setAlignment(DescBool(Build, "CENTER", "True") ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
    image->setScaledContents(DescBool(Build, "STRETCH", "False"));
    image->setAutoFillBackground(!DescBool(Build, "TRANSPARENT", "True"));
    QObject::connect(TClickFilter::Install(image), &TClickFilter::Clicked, &main,
                     [&main, image] { main.ScriptButtonClick(image); });
    finish(Build, image, head);
}
