#pragma once
// RzGroupBar1: the main window's side bar, a column of collapsible groups of large buttons on teal.
#include <QScrollArea>
#include <QString>

#include <vector>

class QToolButton;
class QVBoxLayout;

namespace korval::ui {

class SideBar : public QScrollArea {
  public:
    explicit SideBar(QWidget* parent = nullptr);

    // A group with its header; `hidden` creates it hidden.
    void add_group(const QString& caption, bool hidden);
    QToolButton* add_button(const QString& group, const QString& name, const QString& caption);

    void set_open(const QString& group, bool open);
    bool is_open(const QString& group) const;
    // Group captions in order, the hidden ones included.
    QStringList groups() const;
    bool group_hidden(const QString& group) const;
    // The buttons of a group in order, the hidden ones included.
    std::vector<QToolButton*> buttons(const QString& group) const;

  private:
    struct Group {
        QString caption;
        QWidget* frame;
        QToolButton* header;
        QWidget* content;
        QVBoxLayout* layout;
    };
    const Group* find(const QString& caption) const;

    QWidget* column_;
    QVBoxLayout* column_layout_;
    std::vector<Group> groups_;
};

} // namespace korval::ui
