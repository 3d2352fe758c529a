#pragma once
// TFrmAtualizaViewliq, "Atualizar Sequências por Ordem Cronológica (SIM-AM)": numbers the chronological
// sequences of one entity and bimester for the options checked.
#include "data/data_module.h"
#include "generator/generator.h"
#include "tools/sequences.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QComboBox;

namespace korval::ui {

class TFrmAtualizaViewliq : public QDialog {
  public:
    explicit TFrmAtualizaViewliq(const DataModule& dm, QWidget* parent = nullptr);
    QComboBox* entities() const { return cbent_; }
    QComboBox* bimester() const { return cb_mes_; }
    const std::vector<QCheckBox*>& options() const { return options_; }
    // "&Executar".
    void BtnOkClick();

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    const DataModule& dm_;
    gen::EntityList entity_list_;
    QComboBox* cbent_;
    QComboBox* cb_mes_;
    std::vector<QCheckBox*> options_;
};

inline constexpr const char* kSequenciasTitle = "Atualizar Sequências por Ordem Cronológica (SIM-AM)";

} // namespace korval::ui
