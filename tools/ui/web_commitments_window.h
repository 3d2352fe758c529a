#pragma once
// TFrmEmpenhosWeb, "Gerador ammEmpenhosWeb.TXT": the web commitments file of an entity for a date
// range; a clean file locks the system up to the final date.
#include "data/data_module.h"
#include "tools/web_commitments.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace korval::ui {

class TFrmEmpenhosWeb : public QDialog {
  public:
    explicit TFrmEmpenhosWeb(const DataModule& dm, QWidget* parent = nullptr);

    QComboBox* entities() const { return cbent_; }
    QDateEdit* initial_date() const { return ini_; }
    QDateEdit* final_date() const { return fim_; }
    QLineEdit* folder() const { return ed_pasta_; }
    // "&Confirmar".
    void confirm();

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void choose_output_folder();
    const DataModule& dm_;
    gen::EntityList entity_list_;
    QComboBox* cbent_;
    QDateEdit* ini_;
    QDateEdit* fim_;
    QLineEdit* ed_pasta_;
};

inline constexpr const char* kEmpenhosWebTitle = "Gerador ammEmpenhosWeb.TXT";

} // namespace korval::ui
