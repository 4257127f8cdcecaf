// Keeps the scripts object library non-empty while it has no behaviours of its own.
namespace engine {
int scriptsAnchor = 0;
}
