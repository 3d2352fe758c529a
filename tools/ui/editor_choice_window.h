#pragma once
// TfrmCaminhoNotas: the program with which the generator's file list opens a generated file (the key
// BLOCO_NOTAS of section KORVAL2012 of the INI).
#include "data/data_module.h"

#include <QDialog>

#include <functional>

class QLineEdit;

namespace korval::ui {

class TfrmCaminhoNotas : public QDialog {
  public:
    explicit TfrmCaminhoNotas(const DataModule& dm, QWidget* parent = nullptr);

    QLineEdit* path_edit() const { return ed_caminho_; }
    // "&Salvar": writes the path to the INI.
    void save();
    // The button beside the path: a file dialog for programs, its choice put in the path.
    void browse();
    // Replaces the file dialog (the tests answer it).
    void set_file_chooser(std::function<QString(QWidget*)> chooser) { chooser_ = std::move(chooser); }

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    const DataModule& dm_;
    QLineEdit* ed_caminho_;
    std::function<QString(QWidget*)> chooser_;
};

inline constexpr const char* kCaminhoNotasTitle =
    "Selecione o Aplicativo de Edição de Texto para Visualizar os Arquivos";
inline constexpr const char* kBlocoNotasKey = "BLOCO_NOTAS";
inline constexpr const char* kParametroSalvo = "Parâmetro Salvo Com Sucesso!";

} // namespace korval::ui
