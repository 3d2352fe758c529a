/*
 * Implements the wait window: a fixed-size dialog with a label and a busy progress bar. It sets
 * the wait cursor when shown and restores it on hide or destruction. The cursor_set_ flag pairs
 * each setOverrideCursor with a single restoreOverrideCursor, because Qt stacks override cursors.
 */
#include "ui/wait_window.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace korval::ui {

TFrmAguarde::TFrmAguarde(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      label_(new QLabel(QStringLiteral("  Aguarde..."), this)), progress_(new QProgressBar(this)) {
    setObjectName(QStringLiteral("FrmAguarde"));
    setWindowTitle(QStringLiteral("Aguarde...."));
    label_->setObjectName(QStringLiteral("LbAguarde"));
    progress_->setObjectName(QStringLiteral("PbAguarde"));
    // A range of 0 to 0 turns the bar into an endless busy indicator rather than a percentage.
    progress_->setRange(0, 0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    layout->addWidget(progress_);
    setFixedSize(320, 90);
}

TFrmAguarde::~TFrmAguarde() {
    restore_cursor();
}

void TFrmAguarde::show_now() {
    show();
    // Only non-input events such as painting run here; clicks and keys stay queued while the
    // caller works.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFrmAguarde::showEvent(QShowEvent* e) {
    if (!cursor_set_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        cursor_set_ = true;
    }
    QDialog::showEvent(e);
}

void TFrmAguarde::hideEvent(QHideEvent* e) {
    restore_cursor();
    QDialog::hideEvent(e);
}

void TFrmAguarde::restore_cursor() {
    if (!cursor_set_) return;
    QApplication::restoreOverrideCursor();
    cursor_set_ = false;
}

} // namespace korval::ui
