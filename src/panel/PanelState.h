#pragma once

#include "views/Animation.h"

#include <QObject>

#include <optional>

// The one expanded/collapsed flag of the panel, shared by the controller that flips it and the
// container that draws it. A change may carry the spring it should be animated with.
class PanelState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool expanded READ expanded NOTIFY expandedChanged)
public:
    explicit PanelState(QObject* parent = nullptr);

    bool expanded() const { return m_expanded; }
    // Without a spring the outline follows at once.
    void setExpanded(bool expanded, std::optional<Animations::Spring> spring = std::nullopt);
    // The spring of the latest change; read it from expandedChanged().
    const std::optional<Animations::Spring>& spring() const { return m_spring; }

Q_SIGNALS:
    void expandedChanged();

private:
    bool m_expanded = false;
    std::optional<Animations::Spring> m_spring;
};
