#pragma once
// The window of a local register (the daily-allowance law, the public hearings and the seven
// municipal tax registers): an editable grid over the register with "&Salvar", "Cancela&r" and
// "Sair (Esc)". The grid's columns, titles and checks come from the register's description.
// Insert, or Down on the last row, appends a row; Delete asks and removes the current row.
#include "registers/local_register.h"
#include "registers/ui/leave_question.h"

#include <QAbstractTableModel>
#include <QDialog>

#include <filesystem>
#include <memory>

class QPushButton;
class QTableView;

namespace korval::ui {

class RegisterModel : public QAbstractTableModel {
  public:
    RegisterModel(std::unique_ptr<reg::LocalRegister> reg, QObject* parent);
    reg::LocalRegister& reg() { return *reg_; }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Sets a value as typed; a refused value shows its message and leaves the cell as it was.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    int append();
    void remove(int row);
    // The register changed as a whole (reload).
    void refresh();

  private:
    std::unique_ptr<reg::LocalRegister> reg_;
};

class TFrmRegistroLocal : public QDialog {
  public:
    // Throws reg::RegisterError when the register cannot be read.
    TFrmRegistroLocal(const reg::RegisterDef& def, const std::filesystem::path& folder,
                      QWidget* parent = nullptr);
    ~TFrmRegistroLocal() override;

    reg::LocalRegister& reg() { return model_->reg(); }
    RegisterModel& model() { return *model_; }
    QTableView* DBG() const { return dbg_; }
    QPushButton* BtnOk() const { return btn_ok_; }
    QPushButton* BtnCancel() const { return btn_cancel_; }
    QPushButton* BtnSair() const { return btn_sair_; }

    // "&Salvar": true when the register was written.
    bool BtnOkClick();
    void BtnCancelClick();
    void BtnSairClick();
    // Delete on the grid: asks and removes the current row.
    void delete_current();

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    // With unsaved changes: asks whether to save, discard or stay. True when the window may close.
    bool may_close();

    RegisterModel* model_ = nullptr;
    QTableView* dbg_ = nullptr;
    QPushButton* btn_ok_ = nullptr;
    QPushButton* btn_cancel_ = nullptr;
    QPushButton* btn_sair_ = nullptr;
    bool closing_ = false;
};

// Opens a register's window modally; a register that cannot be read is reported with its path and
// what is wrong, and no window opens.
void open_register_window(QWidget* parent, const reg::RegisterDef& def, const std::filesystem::path& folder);

} // namespace korval::ui
