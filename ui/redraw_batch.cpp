#include "ui/redraw_batch.h"

#include <QPointer>
#include <unordered_set>
#include <vector>

namespace ui
{
namespace
{

struct Redraw {
    const QObject *key;
    QPointer<QObject> owner;
    std::function<void()> run;
};

struct Batches {
    int depth = 0;
    std::vector<Redraw> asked;
    std::unordered_set<const QObject *> keys;
};

Batches &batches()
{
    static Batches standing;
    return standing;
}

// A redraw may ask for others (a label placed after its control is
// resized); they join the same run.
void runAsked(Batches &b)
{
    for (size_t i = 0; i < b.asked.size(); ++i) {
        Redraw redraw = std::move(b.asked[i]);
        b.keys.erase(redraw.key);
        if (redraw.owner)
            redraw.run();
    }
    b.asked.clear();
    b.keys.clear();
}

} // namespace

RedrawBatch::RedrawBatch()
{
    ++batches().depth;
}

RedrawBatch::~RedrawBatch()
{
    Batches &b = batches();
    if (b.depth > 1) {
        --b.depth;
        return;
    }
    runAsked(b);
    b.depth = 0;
}

RedrawPause::RedrawPause() : depth_(batches().depth)
{
    runAsked(batches());
    batches().depth = 0;
}

RedrawPause::~RedrawPause()
{
    batches().depth = depth_;
}

void redrawOnce(QObject *owner, std::function<void()> redraw)
{
    Batches &b = batches();
    if (b.depth == 0) {
        redraw();
        return;
    }
    if (b.keys.insert(owner).second)
        b.asked.push_back({owner, owner, std::move(redraw)});
}

} // namespace ui
