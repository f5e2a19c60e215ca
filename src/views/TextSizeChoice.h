#pragma once

#include "views/Theme.h"

#include <QList>
#include <QWidget>

class CapsuleButton;
class QLabel;

// "Text size" with its three choices, drawn like the tab bar: the chosen one on a capsule.
class TextSizeChoice : public QWidget {
    Q_OBJECT

public:
    explicit TextSizeChoice(QWidget* parent = nullptr);

    static QString name(Theme::TextSize size);
    Theme::TextSize chosen() const { return m_chosen; }
    CapsuleButton* button(Theme::TextSize size) const;
    // The one stop Tab makes here: the chosen size; Left and Right then step through the sizes.
    CapsuleButton* focusStop() const { return button(m_chosen); }

Q_SIGNALS:
    // The user picked another size.
    void picked(Theme::TextSize size);

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void retranslate();
    void choose(Theme::TextSize size);
    void restyle();

    QLabel* m_label;
    QList<CapsuleButton*> m_buttons; // in the order of the sizes
    Theme::TextSize m_chosen;
};
