#pragma once

#include <QWidget>

class CapsuleButton;
class QLabel;
class QMenu;

// "Language" and the one chosen, on a capsule like the chosen text size; a click lists "System" and each
// shipped language in its own name. A pick is stored and spoken at once: every view gets a LanguageChange.
class LanguageChoice : public QWidget {
    Q_OBJECT

public:
    explicit LanguageChoice(QWidget* parent = nullptr);

    // A language in its own words: "Deutsch", "Português (Brasil)", "日本語".
    static QString nativeName(const QString& language);
    CapsuleButton* button() const { return m_button; }
    QMenu* menu() const { return m_menu; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void pick(const QString& language);
    void retranslate();
    void openMenu();

    QLabel* m_label;
    CapsuleButton* m_button;
    QMenu* m_menu;
};
