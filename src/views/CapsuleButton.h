#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

class Spinner;

// A plain button whose label is a centred row of texts, symbols and at most one spinner, on a
// rounded rectangle (continuous corners) or a capsule. The tabs, "Open" and the sign-in button.
class CapsuleButton : public QAbstractButton {
    Q_OBJECT

public:
    struct Part {
        enum class Kind { text, symbol, spinner };
        Kind kind = Kind::text;
        QString text;  // the text, or the symbol's name
        QFont font;    // texts; a symbol's size comes from symbolSize
        QColor colour; // texts and symbols
        double symbolSize = 0;

        static Part textPart(QString text, QFont font, QColor colour);
        static Part symbolPart(QString name, double size, QColor colour);
        static Part spinnerPart(double diameter);
    };

    explicit CapsuleButton(QWidget* parent = nullptr);

    void setParts(QList<Part> parts);
    const QList<Part>& parts() const { return m_parts; }
    // The label's texts run together, for tests and accessibility.
    QString labelText() const;

    void setSpacing(double spacing);
    void setPadding(double horizontal, double vertical);
    void setBackground(const QColor& colour);
    QColor background() const { return m_background; }
    // A negative radius draws a capsule.
    void setCornerRadius(double radius);

    // The label with its padding, before rounding to whole pixels.
    QSizeF contentSize() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QSizeF partSize(const Part& part) const;
    QSizeF labelSize() const;
    void placeSpinner();

    QList<Part> m_parts;
    double m_spacing = 0;
    double m_paddingH = 0;
    double m_paddingV = 0;
    QColor m_background = Qt::transparent;
    double m_radius = -1;
    Spinner* m_spinner = nullptr;
};
