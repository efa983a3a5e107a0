#pragma once
// "Radera sparade filer": deletes one saved system file chosen in a small
// file browser (drive box, folder list, file list with its mask, filter box).
#include "platform/windows/Controls.h"
#include "platform/windows/Form.h"

#include <QComboBox>
#include <QListWidget>

namespace sitrel {

class TRadera : public platform::Form {
    Q_OBJECT
public:
    TRadera();

    platform::Edit* Edit1;           // the file to delete, or the mask
    QListWidget* FileListBox1;       // the files of the folder that match the mask
    platform::Label* Label1;         // the chosen folder's path
    QListWidget* DirectoryListBox1;  // the folder's ancestors and subfolders
    QComboBox* FilterComboBox1;      // "Sitrel V5  (*.V5)"
    QComboBox* DriveComboBox1;       // "/" and the home folder
    platform::Button* Button1;       // "Radera"
    platform::Button* Button2;       // "Avbryt"

    void FormCreate();
    void Button1Click();
    void Button2Click();

    // The state of the linked controls.
    QString directory() const { return m_directory; }
    void setDirectory(const QString& path);
    QString mask() const { return m_mask; }
    // Rereads the folder list and the file list.
    void refresh();

    // Links the controls to one another (once; later calls only refresh).
    void link();

private:
    void fillDirectories();
    void fillFiles();
    QString m_directory;
    QString m_mask;
    bool m_linked = false;
};

// Links the file controls of TRadera; the main window calls it before it
// shows the window.
void KopplaRaderaFonster();

}  // namespace sitrel
