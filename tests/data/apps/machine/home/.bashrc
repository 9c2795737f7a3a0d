# ~/.bashrc of the gallery computer
export EDITOR=vim
export NODE_ENV=development
export ORRERY_TILE_CACHE="$HOME/.cache/org.example.OrreryWorkbench"
alias ll="ls -l"
