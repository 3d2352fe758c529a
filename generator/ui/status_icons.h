#pragma once
// The six pictures of a file's status in the generator's file list, and the legend texts.
#include "generator/output_file.h"

#include <QIcon>
#include <QPixmap>

namespace korval::ui {

QPixmap status_pixmap(gen::FileStatus status, int size = 16);
QIcon status_icon(gen::FileStatus status);

} // namespace korval::ui
