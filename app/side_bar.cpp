/*
 * Builds a fixed-width, scrolling column of collapsible groups. The constructor sets up the
 * column, whose layout always ends in a stretch. add_group puts a header button and a hidden
 * content panel before that stretch, and add_button adds buttons to a group's content panel.
 * Whether a group is open is kept only in its header's checked state, and a toggled connection
 * copies that state to the content's visibility and the arrow. Every query finds its group by
 * caption through find, so a group must exist before buttons are added to it.
 */
#include "app/side_bar.h"

#include "ui/theme.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace korval::ui {

// column_layout_ is built with column_ as its parent, so column_ must be declared, and so
// initialised, before it.
SideBar::SideBar(QWidget* parent)
    : QScrollArea(parent), column_(new QWidget), column_layout_(new QVBoxLayout(column_)) {
    setObjectName(QStringLiteral("RzGroupBar1"));
    // The column widens to fit the viewport; with the horizontal bar off and a width of 168, only
    // vertical scrolling can appear.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setFixedWidth(168);
    column_->setObjectName(QStringLiteral("SideBarColumn"));
    column_layout_->setContentsMargins(6, 6, 6, 6);
    column_layout_->setSpacing(6);
    // The stretch stays the last item, so groups pack at the top however many there are.
    column_layout_->addStretch(1);
    setWidget(column_);
    // The selectors match the dynamic properties set in add_group and add_button (sideBarHeader,
    // sideBarContent, sideBarEntry), so those properties must stay set for the styling to apply.
    setStyleSheet(QStringLiteral(
        "QScrollArea#RzGroupBar1, QWidget#SideBarColumn { background: rgb(0,110,110); }"
        "QToolButton[sideBarHeader=\"true\"] { color: white; font-weight: bold; text-align: left; padding: "
        "4px;"
        "  border: 1px solid rgb(0,70,70); border-radius: 3px;"
        "  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgb(0,150,150), stop:1 rgb(0,90,90)); }"
        "QWidget[sideBarContent=\"true\"] { background: rgb(225,240,240); border-radius: 3px; }"
        "QToolButton[sideBarEntry=\"true\"] { color: rgb(0,60,60); border: none; padding: 3px; }"
        "QToolButton[sideBarEntry=\"true\"]:hover { background: rgb(190,225,225); border-radius: 3px; }"
        "QToolButton[sideBarEntry=\"true\"]:disabled { color: rgb(150,160,160); }"));
}

void SideBar::add_group(const QString& caption, bool hidden) {
    auto* frame = new QWidget(column_);
    auto* fl = new QVBoxLayout(frame);
    fl->setContentsMargins(0, 0, 0, 0);
    fl->setSpacing(0);
    auto* header = new QToolButton(frame);
    header->setProperty("sideBarHeader", true);
    header->setText(caption);
    header->setCheckable(true);
    header->setChecked(false);
    header->setArrowType(Qt::RightArrow);
    header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* content = new QWidget(frame);
    content->setProperty("sideBarContent", true);
    // A plain QWidget paints no style-sheet background without this attribute.
    content->setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(2, 4, 2, 4);
    layout->setSpacing(2);
    // Hidden to match the header, which starts unchecked.
    content->hide();
    fl->addWidget(header);
    fl->addWidget(content);
    // count() - 1 is the stretch's index: with two groups already added the count is 3, so the new
    // frame goes in at 2, ahead of the stretch.
    column_layout_->insertWidget(column_layout_->count() - 1, frame);
    if (hidden) frame->hide();
    // The connection's context is content, so it is dropped when the content widget is destroyed.
    QObject::connect(header, &QToolButton::toggled, content, [header, content](bool open) {
        content->setVisible(open);
        header->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    });
    // The widgets belong to Qt's parent tree under column_; the vector holds raw pointers only,
    // and a later push_back can move the Group that find pointed to.
    groups_.push_back({caption, frame, header, content, layout});
}

QToolButton* SideBar::add_button(const QString& group, const QString& name, const QString& caption) {
    // An unknown group caption creates no button and returns null.
    const Group* g = find(group);
    if (!g) return nullptr;
    auto* button = new QToolButton(g->content);
    button->setObjectName(name);
    button->setProperty("sideBarEntry", true);
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIconSize(QSize(28, 28));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    g->layout->addWidget(button);
    return button;
}

const SideBar::Group* SideBar::find(const QString& caption) const {
    // Linear search; with duplicate captions the first group added wins.
    for (const auto& g : groups_)
        if (g.caption == caption) return &g;
    return nullptr;
}

void SideBar::set_open(const QString& group, bool open) {
    // setChecked emits toggled only when the state changes, and the add_group connection then
    // shows or hides the content.
    if (const Group* g = find(group)) g->header->setChecked(open);
}

bool SideBar::is_open(const QString& group) const {
    const Group* g = find(group);
    return g && g->header->isChecked();
}

QStringList SideBar::groups() const {
    QStringList out;
    for (const auto& g : groups_)
        out << g.caption;
    return out;
}

bool SideBar::group_hidden(const QString& group) const {
    const Group* g = find(group);
    // isHidden reports the explicit hide from add_group, whether or not the bar itself is on
    // screen.
    return g && g->frame->isHidden();
}

// Only layout items that hold a QToolButton are kept; hidden buttons stay in the layout, so they
// are returned too.
std::vector<QToolButton*> SideBar::buttons(const QString& group) const {
    std::vector<QToolButton*> out;
    if (const Group* g = find(group))
        for (int i = 0; i < g->layout->count(); ++i)
            if (auto* b = qobject_cast<QToolButton*>(g->layout->itemAt(i)->widget())) out.push_back(b);
    return out;
}

} // namespace korval::ui
