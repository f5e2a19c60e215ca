#pragma once

#include "views/Theme.h"

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

#include <vector>

class Spinner;

// A plain button whose label is a centred row of texts, symbols and at most one spinner, on a
// rounded rectangle (continuous corners) or a capsule. The tabs, "Open", the sign-in button and the
// top bar's symbols. Its metrics come from a style that outlives it.
class CapsuleButton : public QAbstractButton {
    Q_OBJECT

public:
    struct Part {
        enum class Kind { text, symbol, spinner };
        Kind kind = Kind::text;
        QString text; // the text, or the symbol's name
        QFont font;   // texts; a symbol's size comes from symbolSize
        // Texts and symbols; read at each paint, so that a change of contrast reaches it.
        Theme::Colour colour = Theme::clear;
        double symbolSize = 0;

        static Part textPart(QString text, QFont font, Theme::Colour colour);
        static Part symbolPart(QString name, double size, Theme::Colour colour);
        static Part spinnerPart(double diameter);
    };

    explicit CapsuleButton(const Theme::CapsuleStyle& style, QWidget* parent = nullptr);

    void setParts(QList<Part> parts);
    const QList<Part>& parts() const { return m_parts; }
    // The label's texts run together, for tests and accessibility.
    QString labelText() const;

    // The face, the style's until set (a tab's glides with the selection).
    void setBackground(const Theme::Colour& colour);
    QColor background() const { return m_background; }

    // The label with its padding, before rounding to whole pixels.
    QSizeF contentSize() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QSizeF partSize(const Part& part) const;
    QSizeF labelSize() const;
    void placeSpinner();

    const Theme::CapsuleStyle& m_st;
    QList<Part> m_parts;
    Theme::Colour m_background;
    Spinner* m_spinner = nullptr;
    std::vector<QSizeF> m_sizes;        // of each part, measured when it changes
    std::vector<Theme::Label> m_labels; // one a part, shaped once for its text and font
};
