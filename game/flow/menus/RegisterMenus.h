#pragma once
// Registers the menu and loading components with the operations their
// buttons call, and the art that menu data names: "sprite:<name>" for the
// pictures of the game's sprite atlas, "texture:MenuBackground", and the
// weathers' sky materials "Generated/Materials/SkySunny" and ".../SkyRainy";
// the audio types and the sound bank's clips too, for the menus' sounds.
// Idempotent.

void RegisterMenuTypes();
