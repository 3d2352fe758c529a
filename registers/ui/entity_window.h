#pragma once
// TFrmEntidade, "Configurações da Entidade": the entity list at the side and the six tabs of the
// selected entity. "Alterar" starts an edit, "&Confirmar" saves it, the close button ("Fechar" or
// "Cancelar") cancels an edit or closes the window. Enter and Down move to the next box, Up to the
// previous one; leaving a CPF box with an invalid number says so and returns to the box.
#include "registers/entity.h"

#include <QWidget>

#include <map>
#include <memory>
#include <string>

class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;
class QComboBox;

namespace korval::ui {

class TFrmEntidade : public QWidget {
  public:
    explicit TFrmEntidade(const db::Connection& db, QWidget* parent = nullptr);
    ~TFrmEntidade() override;

    reg::EntityRegister& reg() { return *reg_; }
    QTableWidget* grid() const { return grid_; }
    QTabWidget* tabs() const { return tabs_; }
    QPushButton* BtnAlterar() const { return btn_alterar_; }
    QPushButton* BtnConfirmar() const { return btn_confirmar_; }
    QPushButton* BtnFechar() const { return btn_fechar_; }
    // The box of a field (a line edit, or the state list of UF_CRC_CONT).
    QWidget* box(const std::string& field) const { return boxes_.at(field); }
    bool editing() const { return editing_; }
    int current() const { return current_; }

    void BtnAlterarClick();
    // True when saved.
    bool BtnConfirmarClick();
    void BtnFecharClick();
    void select(int row);

  protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void show_entity();
    // Moves the boxes' texts into the register; false (with the message shown) on a refusal.
    bool take_boxes();
    void set_editing(bool on);
    bool leave_cpf(QLineEdit* edit, const std::string& field);
    QString text_of(const std::string& field) const;

    std::unique_ptr<reg::EntityRegister> reg_;
    QTableWidget* grid_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QPushButton* btn_alterar_ = nullptr;
    QPushButton* btn_confirmar_ = nullptr;
    QPushButton* btn_fechar_ = nullptr;
    std::map<std::string, QWidget*> boxes_;
    int current_ = -1;
    bool editing_ = false;
    bool checking_ = false;
};

} // namespace korval::ui
