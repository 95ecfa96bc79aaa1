#include "uWideFileCtrl.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

bool WideSelectDirectory(const QString& Caption, const QString& Root, QString& Directory,
                         bool CanCreateNew) {
    // A folder that has gone is forgotten, so the browser does not open on it.
    if (Directory.isEmpty() || !QFileInfo(Directory).isDir()) Directory.clear();

    // Modal to the whole application: its other windows wait meanwhile.
    QFileDialog Dialog(QApplication::activeWindow(), Caption);
    Dialog.setObjectName(QStringLiteral("WideSelectDirectory"));
    Dialog.setFileMode(QFileDialog::Directory);
    QFileDialog::Options Options = QFileDialog::ShowDirsOnly;
    // Without it the browser offers no way to make a folder.
    if (!CanCreateNew) Options |= QFileDialog::ReadOnly;
    Dialog.setOptions(Options);
    Dialog.setWindowModality(Qt::ApplicationModal);
    if (!Directory.isEmpty()) {
        Dialog.setDirectory(Directory);
    } else if (!Root.isEmpty() && QFileInfo(Root).isDir()) {
        Dialog.setDirectory(Root);
    }
    if (Dialog.exec() != QDialog::Accepted) return false;
    const QStringList Chosen = Dialog.selectedFiles();
    if (Chosen.isEmpty() || Chosen.first().isEmpty()) return false;
    Directory = QDir::toNativeSeparators(QDir::cleanPath(Chosen.first()));
    return true;
}
