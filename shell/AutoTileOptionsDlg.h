#pragma once
// "Auto Tile Options" (template 130): the tile size and whether auto tile is
// on at start-up.
#include <QDialog>

class CAutoTileOptionsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAutoTileOptionsDlg(QWidget* pParent = nullptr);

    // Fills the controls from the application's settings.
    void OnInitDialog();
    // Stores the controls into the application's tile size and the stored
    // start-up setting (this run's auto tile is left alone), then closes.
    void OnOK();

    int m_TileSize = 1;
    bool m_AutoTile = false;

private:
    // Moves the members into the controls (save false) or back (save true).
    void DoDataExchange(bool save);
};
