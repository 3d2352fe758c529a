#pragma once
// TFrmDirImport: the folders of other systems' export files, kept in orbe.ini. Each box has a browse
// button that writes the chosen folder, ending in "\", into its own box; "&Confirmar" writes the four
// keys. The "Conexões" tab is a placeholder with buttons only.
#include "imports/export_folders.h"

#include <QDialog>

#include <array>
#include <filesystem>

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace korval::ui {

class TFrmDirImport : public QDialog {
    Q_OBJECT
  public:
    explicit TFrmDirImport(std::filesystem::path ini, QWidget* parent = nullptr);

    QLineEdit* box(std::size_t i) const { return boxes_.at(i); }
    QPushButton* browse(std::size_t i) const { return browse_.at(i); }
    QPushButton* BtnConfirmar() const { return btn_confirmar_; }
    QPushButton* BtnCancelar() const { return btn_cancelar_; }
    QTabWidget* tabs() const { return tabs_; }

    void FormShow();
    void BrowseClick(std::size_t i);
    // Writes the four keys; false when they could not be written.
    bool BtnConfirmarClick();
    // A box differs from what the INI holds.
    bool modified() const;

  protected:
    void showEvent(QShowEvent* event) override;
    // Closing (Cancelar, Esc, the title bar) with changed boxes asks whether to save them first.
    void reject() override;

  private:
    std::filesystem::path ini_;
    std::array<QLineEdit*, imports::kExportFolderCount> boxes_{};
    imports::ExportFolders shown_{}; // what the INI held when the boxes were filled
    std::array<QPushButton*, imports::kExportFolderCount> browse_{};
    QPushButton* btn_confirmar_;
    QPushButton* btn_cancelar_;
    QTabWidget* tabs_;
};

} // namespace korval::ui
