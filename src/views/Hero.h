#pragma once

#include "graph/Post.h"
#include "store/Store.h"
#include "views/Mirror.h"
#include "views/PostFigures.h"
#include "views/RollingNumber.h"
#include "views/SelectedTab.h"
#include "views/Theme.h"

#include <QImage>
#include <QWidget>

#include <optional>

class CapsuleButton;

// The numbers of one post: on the leading side its main number and how it compares with the
// typical post; on the trailing side its skip rate (or reach), engagement counts and the "Open"
// button. Right to left the columns and what is in them swap sides.
class Hero : public QWidget {
    Q_OBJECT

public:
    Hero(Store& store, const SelectedTab& tab, QWidget* parent = nullptr);

    // Shows `focus`; `hovered` picks the heading; `animated` rolls the big number's digits.
    void setFocusPost(const std::optional<Post>& focus, bool hovered, bool animated);
    const std::optional<Post>& focusPost() const { return m_focus; }

    // The texts as drawn, for tests.
    QString headingText() const;
    QString numberText() const;
    // The big number's font: the usual one, or smaller where the count would not fit beside its unit.
    const QFont& shownNumberFont() const { return m_number.font(); }
    QString unitText() const;
    QString dateLineText() const;
    QString rightHeadingText() const;
    QString valueText() const;
    QString valueUnitText() const;
    QColor statusColour() const;
    // The shown post's main number over the typical one (1 without a post).
    double multiple() const;
    PostFigures::Standing standing() const;
    // Whether the big number's digits are rolling to a new value.
    bool numberRolling() const { return m_number.rolling(); }
    // The focused post's (age, number) pairs the curve is drawn from; empty when it has too few.
    QList<std::pair<qint64, qint64>> curve() const;
    // Where the curve is drawn, empty without one, and what the main number's and its unit's
    // glyphs cover, in the hero's coordinates.
    QRectF curveRect() const;
    QRectF numberRect() const;
    QRectF unitRect() const;
    // (symbol, count) pairs of the engagement line.
    QList<std::pair<QString, QString>> engagementStats() const;

    CapsuleButton* openButton() const { return m_openButton; }

Q_SIGNALS:
    // A click on the main number or its curve: the post's history is asked for.
    void historyRequested();

protected:
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct FittedNumber {
        QString text;
        QFont font;
    };
    FittedNumber fittedNumber() const;
    void showNumber(bool animated);
    void retranslate();
    double columnWidth() const;
    double rightColumnLeft() const;
    // The columns' left-to-right places turned round for the widget's direction.
    Mirror mirror() const;
    // Everything but the main number.
    void paintLeft(QPainter& painter) const;
    void paintRight(QPainter& painter) const;
    // The small line of the focused post's numbers over its life.
    void paintCurve(QPainter& painter) const;
    double engagementTop() const;
    double numberBaseline() const;
    double unitLeft() const;
    QImage textsImage() const;
    void placeOpenButton();

    Store& m_store;
    const SelectedTab& m_tab;
    std::optional<Post> m_focus;
    bool m_hovered = false;
    RollingNumber m_number;
    QImage m_previous;         // the texts of the post shown before a tab switch
    Animations::Simple m_fade; // 0 to 1 while they give way to the new ones
    CapsuleButton* m_openButton;
    bool m_numberPressed = false;
    // The headings and units, shaped once for their text and font.
    Theme::Label m_headingLabel;
    Theme::Label m_unitLabel;
    Theme::Label m_rightHeadingLabel;
    Theme::Label m_valueUnitLabel;
};
