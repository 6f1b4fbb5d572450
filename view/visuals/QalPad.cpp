/*
 * Moves and draws the pad's parts: two sides that follow the pad's edges, a row of bounce nodes
 * between them and a centre pulled by both, together with beams, sound loops and weapon bays.
 * Construction loads the description, takes the model instances and then hangs the beams on them.
 * Each Update first runs the motion in short steps; loops, beams, held balls and bays then work
 * from the new positions. Bounce points collected since the last Update are applied at its end.
 */
#include "view/visuals/QalPad.h"

#include "core/Random.h"
#include "game/Ball.h"
#include "game/Pad.h"
#include "render/RenderList.h"
#include "scene/BeamEmitter.h"
#include "scene/Lightning.h"
#include "scene/AttractorList.h"
#include "scene/SceneNode.h"
#include "sound/BufferSource.h"
#include "sound/SoundManager.h"
#include "view/visuals/GravityTargets.h"
#include "view/visuals/BallVisual.h"
#include "view/visuals/Orthonormalise.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Whether the magnet held in the previous UpdateBeams call: one value for
// the process, kept across pad visuals, so that a new pad visual does not
// restart beams that are already running.
bool g_magnetHeld = false;

// Without a sound manager the gain is 1, so callers need no check of their own.
float EffectsGain()
{
    SoundManager* manager = SoundManager::Get();
    return manager ? manager->GetGain() : 1.0f;
}

std::unique_ptr<format::BeamEmitter> LoadBeam(const char* file)
{
    return format::BeamEmitter::Load(file);
}

// Every beam starts and ends at the given points, in its parent's
// coordinates, and hangs on the parent.
Lightning* HangBeam(const format::BeamEmitter& description, std::unique_ptr<EndPointProvider> provider,
                    SceneNode* parent, const Vector3& start, const Vector3* end)
{
    auto beam = std::make_unique<Lightning>(description, std::move(provider));
    for (int i = 0; i < beam->BeamCount(); ++i) {
        beam->SetBeamStart(i, start);
        // Null for the gravity beam, whose end points come from its provider.
        if (end)
            beam->SetBeamEnd(i, *end);
    }
    beam->SetNodeSpace(true);
    // The parent takes ownership; the returned pointer is good only as long as the parent keeps
    // the beam.
    return parent->AddChild(std::move(beam));
}

void SetBeamEnds(Lightning* beam, const Vector3& end)
{
    if (!beam)
        return;
    for (int i = 0; i < beam->BeamCount(); ++i)
        beam->SetBeamEnd(i, end);
}

void ShowBeam(Lightning* beam, bool visible)
{
    if (beam)
        beam->SetVisible(visible);
}

// Moves y towards the target's by the part of the distance that h x 10 gives.
void Follow(SceneNode* node, const Vector3& target, float h)
{
    Vector3 p = node->GetPosition();
    p.x = target.x;
    p.z = target.z;
    // With h = 0.01 a tenth of the gap is closed. An h above 0.1 would overshoot the target, which
    // is why the motion runs in short steps.
    p.y += (target.y - p.y) * h * 10.0f;
    node->SetPosition(p);
}

int Draw(Random& random) { return random.Next() % 1001; }

// The gravity beam's end points, asked of the pad's targets.
class PadTargets : public EndPointProvider {
public:
    explicit PadTargets(GravityTargets& targets) : m_targets(targets) {}
    void Next(Vector3& end, Vector3& start) override { m_targets.Next(end, start); }

private:
    // The beam takes its provider by unique_ptr, so it gets this forwarder while the targets stay
    // a member of the pad, which goes on switching them.
    GravityTargets& m_targets;
};

} // namespace

QalPad::QalPad(const std::list<Ball*>& ballsInPlay) : XMLSerializable("QalPad"), m_targets(ballsInPlay)
{
    // The order matters: properties are bound before the file is read, and the file is read before
    // any model instance is taken.
    Bind();
    LoadFromFile("data/pad/QalPad.xml");
    for (int k = 0; k < kBounceNodes; ++k) {
        std::unique_ptr<SceneNode> node = m_bounce.GetInstanceCopy();
        // An empty node stands in for a missing model, so the row has kBounceNodes entries and the
        // loops over it need no null check.
        m_bounceNodes.push_back(node ? std::move(node) : std::make_unique<SceneNode>());
    }
    m_leftSide = m_leftSideRef.GetInstance();
    m_rightSide = m_rightSideRef.GetInstance();
    for (std::unique_ptr<SceneNode>& bay : m_rocketBays) {
        bay = m_rocketBay.GetInstanceCopy();
        if (!bay)
            bay = std::make_unique<SceneNode>();
    }
    // Needs both sides in place, since beams are added to them as children.
    MakeBeams();
    // Each loop binds one random entry; an empty list gives no source, so
    // nothing unrelated plays in its place.
    m_gravitySource = m_gravityLoop.PickRandom();
    m_flameSource = m_flameLoop.PickRandom();
    for (sound::BufferSource* source : {m_gravitySource.get(), m_flameSource.get()})
        if (source)
            source->SetLooping(true);
    m_attractor.SetStrength(1000.0f);
    m_attractor.SetRadius(10.0f);
}

// The attractor is a member, so an entry left in the list would point at a destroyed object.
QalPad::~QalPad()
{
    // The list keeps this frame's entries until it is next cleared.
    AttractorList::Instance().Remove(&m_attractor);
    GiveBackLoop(m_gravitySource);
    GiveBackLoop(m_flameSource);
}

void QalPad::Bind()
{
    AddChild("rightSide", &m_rightSideRef);
    AddChild("leftSide", &m_leftSideRef);
    AddChild("center", &m_center);
    AddChild("bounce", &m_bounce);
    AddChild("rocketBay", &m_rocketBay);
    AddChild("minigunBay", &m_minigunBay);
    AddChild("flamethrowerBay", &m_flamethrowerBay);
    AddChild("gravityLoop", &m_gravityLoop);
    AddChild("flameLoop", &m_flameLoop);
    AddChild("tesla", &m_tesla);
}

void QalPad::MakeBeams()
{
    // A description that does not load leaves its beams out; the code that uses the beam pointers
    // tests them for null.
    if (auto internal = LoadBeam("data/pad/beam/internal.beam")) {
        const Vector3 origin(0, 0, 0);
        // The end at the origin is a first value only; UpdateBeams aims these beams at the centre
        // on each update.
        m_internal[0] = HangBeam(*internal, nullptr, m_leftSide, Vector3(-1.6f, -2.5f, 0), &origin);
        m_internal[1] = HangBeam(*internal, nullptr, m_rightSide, Vector3(1.6f, -2.5f, 0), &origin);
    }
    if (auto magneto = LoadBeam("data/pad/beam/magneto.beam")) {
        const Vector3 end(6.5f, 0.5f, 0);
        m_magnet[0] = HangBeam(*magneto, nullptr, m_leftSide, Vector3(-0.2f, -2, 0), &end);
        m_magnet[1] = HangBeam(*magneto, nullptr, m_rightSide, Vector3(0.2f, -2, 0), &end);
    }
    if (auto gravity = LoadBeam("data/pad/beam/gravity.beam"))
        m_gravity = HangBeam(*gravity, std::make_unique<PadTargets>(m_targets), m_tesla.GetInstance(),
                             Vector3(0, 1.5f, 0), nullptr);
}

void QalPad::GiveBackLoop(std::unique_ptr<sound::BufferSource>& source)
{
    if (!source)
        return;
    // The constructor switched looping on, so it is switched off before the source goes back to
    // the manager.
    source->SetLooping(false);
    if (SoundManager* manager = SoundManager::Get())
        manager->ReleaseSource(std::move(source));
    // Without a manager to give it back to, the source is deleted.
    source.reset();
}

// Splits a frame into whole steps and a rest. Time worth 2.5 steps gives two whole ones and half a
// step; exactly one step gives no whole one and a rest of kStep, because the comparison is strict.
QalPad::FrameSteps QalPad::StepLengths(float dt)
{
    // A time that is not finite counts as 0, since clamp alone would let NaN through. The upper
    // limit bounds the number of steps after a long pause.
    FrameSteps steps{0, std::isfinite(dt) ? std::clamp(dt, 0.0f, kMaxSteppedTime) : 0.0f};
    // Subtracted step by step, as the steps run, so that the rest is what
    // the running clock leaves.
    while (steps.rest > kStep) {
        ++steps.whole;
        steps.rest -= kStep;
    }
    return steps;
}

// Null outside the row. A node past the ones in use is still returned, with whatever position it
// last had.
SceneNode* QalPad::GetBounceNode(int k) const
{
    return k >= 0 && k < int(m_bounceNodes.size()) ? m_bounceNodes[size_t(k)].get() : nullptr;
}

void QalPad::GetRocketBays(Vector3& left, Vector3& right) const
{
    left = m_leftSide->GetPosition() - Vector3(3, 2.5f, 0);
    right = m_rightSide->GetPosition() + Vector3(3, -2.5f, 0);
}

// DrawWeaponBays moves this node to the centre, so the result is as recent as the last frame that
// drew the weapon.
Vector3 QalPad::GetMinigunBay() { return m_minigunBay.GetInstance()->GetPosition() + Vector3(0, 1.7f, 0.5f); }

Vector3 QalPad::GetFlamethrowerBay() { return m_flamethrowerBay.GetInstance()->GetPosition() + Vector3(0, 1.7f, 0); }

// Only collected here; ApplyBouncePoints turns the points into a dip at the end of the next
// Update.
void QalPad::AddBouncePoint(const Vector3& point) { m_bouncePoints.push_back(point); }

void QalPad::Update(float dt, RenderList& renderList, const Pad& pad)
{
    m_padPosition = pad.position;
    m_attractor.SetPosition(m_padPosition);
    AttractorList::Instance().Add(&m_attractor);

    const FrameSteps steps = StepLengths(dt);
    for (int k = 0; k < steps.whole; ++k)
        Step(kStep, pad);
    // Runs even with a rest of 0, so the nodes are laid out and counted for drawing when no time
    // has passed.
    Step(steps.rest, pad);

    SceneNode* center = m_center.GetInstance();
    renderList.AddPreRender(m_leftSide);
    renderList.AddPreRender(m_rightSide);
    renderList.AddPreRender(center);
    // Set after the steps, so that targets are relative to the centre's new place, and before
    // UpdateLoops updates the tesla node that carries the gravity beam.
    m_targets.SetReference(center->GetPosition());

    UpdateLoops(pad, dt, renderList);
    UpdateBeams(pad.IsMagnetHolding());
    DrawHeldBalls(dt, renderList, pad);
    DrawWeaponBays(dt, renderList, pad);
    // Nodes beyond this count were not placed by the last step and are left out.
    for (int k = 0; k < m_usedBounceNodes; ++k)
        renderList.AddPreRender(m_bounceNodes[size_t(k)].get());
    // The span is the distance between the two points that hits are measured from, each 3 outside
    // its side: a half width of 5 gives 5 x 2 + 6 = 16.
    ApplyBouncePoints(m_shownHalfWidth * 2.0f + 6.0f);
}

void QalPad::UpdateLoops(const Pad& pad, float dt, RenderList& renderList)
{
    const float gain = EffectsGain();
    m_targets.SetActive(pad.gravityActive);
    // Gravity that is owned but not active keeps its loop running at a twentieth of the gain.
    if (m_gravitySource)
        m_gravitySource->SetGain(pad.gravityActive ? gain : 0.05f * gain);

    // Started only from a stopped state, so continued firing does not begin the sound again on
    // each frame.
    if (pad.flameFiring && m_flameSource && m_flameSource->IsStopped()) {
        m_flameSource->SetGain(gain);
        m_flameSource->Play();
    }

    if (pad.hasGravity) {
        SceneNode* tesla = m_tesla.GetInstance();
        tesla->SetPosition(m_center.GetInstance()->GetPosition());
        tesla->Update(dt);
        renderList.AddPreRender(tesla);
        // The flag marks the change: the loop starts once when gravity arrives, and the branch
        // below runs once when it goes. It is set without a source too, so that the beam is still
        // reset then.
        if (!m_gravitySoundOn) {
            if (m_gravitySource) {
                m_gravitySource->SetGain(gain);
                m_gravitySource->Play();
            }
            m_gravitySoundOn = true;
        }
    } else if (m_gravitySoundOn) {
        if (m_gravity)
            m_gravity->ResetLives();
        m_targets.SetActive(false);
        m_gravitySoundOn = false;
        if (m_gravitySource)
            m_gravitySource->Stop();
    }
}

void QalPad::DrawHeldBalls(float dt, RenderList& renderList, const Pad& pad)
{
    // Of the waiting balls only the front one is drawn, by its on-pad update; balls held by the
    // magnet take the ordinary one. Balls without a visual are skipped.
    if (!pad.waiting.empty())
        if (BallVisual* visual = BallVisual::Table::Get(pad.waiting.front()->id))
            visual->UpdateOnPad(dt, renderList, pad);
    for (const MagnetHold& hold : pad.magnetHeld)
        if (hold.ball)
            if (BallVisual* visual = BallVisual::Table::Get(hold.ball->id))
                visual->Update(dt, renderList, false);
}

void QalPad::DrawWeaponBays(float dt, RenderList& renderList, const Pad& pad)
{
    if (pad.ammunition <= 0)
        return;
    const Vector3 centre = m_center.GetInstance()->GetPosition();
    SceneNode* bay = nullptr;
    switch (pad.weapon) {
    case PAD_WEAPON_GUN: {
        // The rockets show only once the reload time has dropped below 0; at exactly 0 they are
        // still hidden.
        if (!(pad.GetReloadTimeLeft() < 0.0f))
            return;
        Vector3 left, right;
        GetRocketBays(left, right);
        m_rocketBays[0]->SetPosition(left);
        m_rocketBays[1]->SetPosition(right);
        for (const std::unique_ptr<SceneNode>& rocket : m_rocketBays) {
            rocket->Update(dt);
            renderList.AddPreRender(rocket.get());
        }
        return;
    }
    case PAD_WEAPON_MINIGUN:
        bay = m_minigunBay.GetInstance();
        bay->SetPosition(centre);
        if (pad.GetReloadTimeLeft() > 0.0f) {
            bay->RotateX(dt * 6.0f);
            // Turns add up on this matrix, so it is squared up after each one. The position set
            // above survives, as the translation is not touched.
            Orthonormalise(bay->GetMatrix());
        }
        break;
    case PAD_WEAPON_FLAME:
        bay = m_flamethrowerBay.GetInstance();
        bay->SetPosition(centre);
        break;
    default:
        return;
    }
    bay->Update(dt);
    renderList.AddPreRender(bay);
}

// One step of the motion. The order counts: the width places the sides, the sides bound the row of
// nodes and then pull the centre, each using what was just set.
void QalPad::Step(float h, const Pad& pad)
{
    const float target = pad.GetHalfWidth();
    // min and max stop the width at the target, so it cannot swing around it.
    if (m_shownHalfWidth < target)
        m_shownHalfWidth = std::min(m_shownHalfWidth + kGrowthRate * h, target);
    else if (m_shownHalfWidth > target)
        m_shownHalfWidth = std::max(m_shownHalfWidth - kGrowthRate * h, target);
    const float w = m_shownHalfWidth;

    // Only the height lags behind; x and z are set outright, which keeps the sides exactly w from
    // the pad's position.
    Follow(m_leftSide, Vector3(pad.position.x - w, pad.position.y, pad.position.z), h);
    Follow(m_rightSide, Vector3(pad.position.x + w, pad.position.y, pad.position.z), h);
    const Vector3 L = m_leftSide->GetPosition();
    const Vector3 R = m_rightSide->GetPosition();

    float x = L.x + 0.5f;
    int used = 0;
    for (int k = 0; k < kBounceNodes; ++k) {
        float y = L.y;
        if (k > 0) {
            const float before = m_bounceNodes[size_t(k - 1)]->GetPosition().y;
            // The mean of both neighbours, so a dip spreads along the row step by step: heights 2
            // and 4 give 3. The left neighbour has already moved in this step, the right one has
            // not. The array's last node has no right neighbour and copies the left.
            y = k + 1 < kBounceNodes ? (before + m_bounceNodes[size_t(k + 1)]->GetPosition().y) * 0.5f : before;
        }
        // The row closes, at the right side's height, with the node after which no other fits.
        // Were the spacing 2, a node at 7 would be the last for a right side at 8.5.
        const bool last = x + kBounceSpacing > R.x;
        if (last)
            y = R.y;
        SceneNode* node = m_bounceNodes[size_t(k)].get();
        node->SetPosition(Vector3(x, y, pad.position.z));
        node->Update(h);
        used = k + 1;
        if (last)
            break;
        x += kBounceSpacing;
    }
    m_usedBounceNodes = used;

    m_leftSide->Update(h);
    m_rightSide->Update(h);

    SceneNode* center = m_center.GetInstance();
    Vector3 M = center->GetPosition();
    Vector3 pull(0, 0, 0);
    // Each side acts as a spring of rest length w + 2. With w = 5 and a distance of 9 the centre
    // is pulled towards the side by 2; nearer than 7 it is pushed away.
    for (const Vector3& S : {L, R}) {
        const Vector3 d = S - M;
        const float length = d.Length();
        // A centre exactly on a side has no direction to be pulled in.
        if (length > 0.0f)
            pull = pull + d * ((length - (w + 2.0f)) / length);
    }
    M = M + pull * (h * 30.0f);
    // A steady sag works against the springs, and the limit below keeps the centre from rising
    // above the pad.
    M.y -= h * 8.0f;
    M.y = std::min(M.y, pad.position.y);
    center->SetPosition(M);
    center->Update(h);
}

void QalPad::ApplyBouncePoints(float span)
{
    if (m_bouncePoints.empty())
        return;
    Vector3 L = m_leftSide->GetPosition();
    Vector3 R = m_rightSide->GetPosition();
    for (const Vector3& b : m_bouncePoints) {
        // A hit right at the measuring point lowers the side by 2, one at half the span by 1, one
        // at the full span not at all. Several points add up, each measured from the side as
        // already moved.
        L.y -= 2.0f * (1.0f - (L - Vector3(3, 0, 0) - b).Length() / span);
        R.y -= 2.0f * (1.0f - (R + Vector3(3, 0, 0) - b).Length() / span);
    }
    // The dip is not undone here; Follow draws the sides back to the pad's height in later steps.
    m_leftSide->SetPosition(L);
    m_rightSide->SetPosition(R);
    // One node lies at the left height: there is no span to divide.
    const int used = m_usedBounceNodes;
    for (int k = 0; k < used; ++k) {
        // f runs from 0 at the first node to 1 at the last, which puts the row on a straight line
        // between the sides: the third of five nodes has f = 2 / 4 = 0.5.
        const float f = used > 1 ? float(k) / float(used - 1) : 0.0f;
        SceneNode* node = m_bounceNodes[size_t(k)].get();
        Vector3 p = node->GetPosition();
        p.y = L.y + (R.y - L.y) * f;
        node->SetPosition(p);
    }
    m_bouncePoints.clear();
}

void QalPad::UpdateBeams(bool magnetHolding)
{
    const Vector3 centre = m_center.GetInstance()->GetPosition();
    const Vector3 L = m_leftSide->GetPosition();
    const Vector3 R = m_rightSide->GetPosition();
    for (int side = 0; side < 2; ++side)
        ShowBeam(m_internal[side], true);
    // Beam points are in the coordinates of the side that carries the beam, so the centre is given
    // as a difference from that side.
    SetBeamEnds(m_internal[0], centre - (L + Vector3(1, 1, 0)));
    SetBeamEnds(m_internal[1], centre - (R + Vector3(-1, 1, 0)));

    for (int side = 0; side < 2; ++side) {
        ShowBeam(m_magnet[side], magnetHolding);
        // Only the frame in which the magnet takes hold restarts the beams, not the ones during
        // the hold.
        if (magnetHolding && !g_magnetHeld && m_magnet[side])
            m_magnet[side]->ResetLives();
    }
    // Stored after both sides have been compared; set inside the loop, it would rob the second
    // side of its restart.
    g_magnetHeld = magnetHolding;

    const Vector3 D = R + Vector3(1, 0, 0) - L;
    const Vector3 U(0, 1, 0);
    const Vector3 lift(0.25f, 0.25f, 0.25f);
    Random& random = Random::Program();
    const int beams = std::max(m_magnet[0] ? m_magnet[0]->BeamCount() : 0, m_magnet[1] ? m_magnet[1]->BeamCount() : 0);
    for (int i = 0; i < beams; ++i) {
        // Four numbers are drawn for each index whichever beams exist, so a missing beam on one
        // side does not change what the other side gets. A draw of 600 gives 0.8 up and 0.6 of the
        // way across.
        const float up = float(Draw(random)) * 0.00133333f;
        const float across = float(Draw(random)) * 0.001f;
        if (m_magnet[0] && i < m_magnet[0]->BeamCount())
            m_magnet[0]->SetBeamEnd(i, U * up + D * across + lift);
        const float upRight = float(Draw(random)) * 0.00133333f;
        // Negative because D points from left to right and this beam starts at the right side: a
        // draw of 500 reaches halfway back.
        const float acrossRight = float(Draw(random)) * -0.001f;
        if (m_magnet[1] && i < m_magnet[1]->BeamCount())
            m_magnet[1]->SetBeamEnd(i, U * upRight + D * acrossRight + lift);
    }
}
