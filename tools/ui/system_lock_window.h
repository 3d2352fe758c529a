#pragma once
// TFrmTrava, "Trava Sistema": sets or clears the lock date of the accounting database
// (CADCLI.TRAVAFINAL) as the last day of a month of the fiscal year.
#include "data/data_module.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QPushButton;

namespace korval::ui {

class TFrmTrava : public QDialog {
  public:
    explicit TFrmTrava(const DataModule& dm, QWidget* parent = nullptr);

    QComboBox* months() const { return cb_mes_; }
    QPushButton* confirm_button() const { return confirmar_; }
    // "&Confirmar": asks before changing the lock, then writes it.
    void confirm();

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void load();
    const DataModule& dm_;
    QComboBox* cb_mes_;
    QPushButton* confirmar_;
};

inline constexpr const char* kTravaTitle = "Trava Sistema";

} // namespace korval::ui
