#pragma once

#include <QString>
#include <QWidget>

// The last error in red over the summary bar. It takes no room in the layout: its last line sits
// in the gap above the bar and longer messages grow upwards over the grid. The pointer goes
// through it to the tiles below.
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
    double textHeight(double width) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_message;
    double m_textWidth = 0;
};
