#pragma once

#include <QString>
#include <QWidget>

class CapsuleButton;

// The last error in red over the summary bar, with a × that puts it away (Escape too, when it has
// the focus). Its first line sits in the gap above the bar; the panel makes room below the grid
// for more lines, so that no line covers a tile's numbers.
class ErrorOverlay : public QWidget {
    Q_OBJECT

public:
    explicit ErrorOverlay(QWidget* parent = nullptr);

    // Shows brief(message).
    void setMessage(const QString& message);
    // The text as shown.
    const QString& message() const { return m_message; }

    // An error as the panel shows it: its first two sentences, on one line of plain spaces, at
    // most a few lines long, with an ellipsis where it was cut. Only the start of `message` is
    // read, so megabytes from a server cost nothing here.
    static QString brief(const QString& message);

    // Places the overlay for a bar whose top-left corner is at `barTopLeft` and whose width is
    // `width`, in the parent's coordinates.
    void place(QPointF barTopLeft, double width);

    double lineHeight() const;
    // For a bar of that width: the lines' height, and the room the lines past the first need.
    double textHeight(double width) const;
    double extraHeight(double width) const;
    // Where the × sits, in the overlay's coordinates: a square the height of a line, on the first.
    QRectF closeRect() const;
    CapsuleButton* closeButton() const { return m_close; }

Q_SIGNALS:
    void dismissRequested();

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void retranslate();
    // The text's width beside the × for a bar of `width`.
    double wrapWidth(double width) const;

    CapsuleButton* m_close;
    QString m_message;
    double m_textWidth = 0;
};
