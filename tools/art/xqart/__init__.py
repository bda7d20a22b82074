"""Drawing helpers shared by the art generators: the palette and faces of docs/style.md,
panels, buttons, badges, textures, seals, icons and the atlas packer. Every shape is drawn at
SS times its size and scaled down, which gives smooth edges without a vector library."""
