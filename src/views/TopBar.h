#pragma once

#include "store/Store.h"

#include <QWidget>

class CapsuleButton;
class QMenu;
class Spinner;

// The first row: who is shown (or that the data is a demo), a spinner while refreshing, and the
// menu, or the close button while the settings are open.
class TopBar : public QWidget {
    Q_OBJECT

public:
    explicit TopBar(Store& store, QWidget* parent = nullptr);

    void setShowSettings(bool showSettings);
    void showStore();
    // Drops the menu under its button; from the keyboard with its first item chosen.
    void openMenu();

    double contentHeight() const;
    QString captionText() const;
    // Whether a press on the caption opens the settings: the demo's leads to signing in.
    bool captionLeadsToSignIn() const;
    QRectF captionRect() const;

    CapsuleButton* menuButton() const { return m_menuButton; }
    CapsuleButton* closeButton() const { return m_closeButton; }
    QMenu* menu() const { return m_menu; }
    Spinner* spinner() const { return m_spinner; }

Q_SIGNALS:
    void settingsRequested();
    void historyRequested();
    void closeRequested();

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void retranslate();
    void placeChildren();
    double captionRoom() const;
    QString shownCaption() const; // elided to the room it has

    Store& m_store;
    Spinner* m_spinner;
    CapsuleButton* m_menuButton;
    CapsuleButton* m_closeButton;
    QMenu* m_menu;
    bool m_showSettings = false;
    bool m_captionPressed = false;
};
