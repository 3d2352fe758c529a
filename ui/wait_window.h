#pragma once
// TFrmAguarde: the small "Aguarde...." window that long tasks show while they work. While it is shown
// the mouse cursor is the wait cursor; when it hides the normal cursor returns.
#include <QDialog>

class QLabel;
class QProgressBar;

namespace korval::ui {

class TFrmAguarde : public QDialog {
  public:
    explicit TFrmAguarde(QWidget* parent = nullptr);
    ~TFrmAguarde() override;

    QLabel* label() const { return label_; }
    QProgressBar* progress() const { return progress_; }
    // Shows the window and lets it paint before the caller starts its work.
    void show_now();

  protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

  private:
    void restore_cursor();
    QLabel* label_;
    QProgressBar* progress_;
    bool cursor_set_ = false;
};

} // namespace korval::ui
