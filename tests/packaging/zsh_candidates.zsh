#!/usr/bin/env zsh
# The candidates zsh's own completion offers for the last word of a command
# line, one per line in byte order, as an interactive zsh finds them on Tab:
# a zsh in a terminal of its own (zpty) with the completion functions in
# FUNCTIONS_FOLDER first on its fpath, run in FOLDER.
# Usage: zsh_candidates.zsh FUNCTIONS_FOLDER FOLDER LINE
emulate -L zsh
zmodload zsh/zpty || exit 2
local completions=$1 folder=$2 line=$3 dump=${TMPDIR:-/tmp}/zcompdump-$$

zpty shell zsh -f -i
{
  # Each match added by a completion function is printed as it is added;
  # the calls that only gather words for the function itself are passed by.
  zpty -w shell "PROMPT=''; fpath=(${(q)completions} \$fpath); cd -- ${(q)folder}; autoload -Uz compinit; compinit -u -d ${(q)dump}"
  zpty -w shell 'compadd () { local a; for a; do [[ $a == -- ]] && break; [[ $a == -[ODA]* ]] && { builtin compadd "$@"; return; }; done; local -a found; builtin compadd -A found "$@"; (( $#found )) && print -rl -- "<"match">"${^found}; builtin compadd "$@"; }'
  zpty -w shell "zstyle ':completion:*' list-prompt ''; zstyle ':completion:*' menu no; LISTMAX=100000"
  zpty -w shell 'capture () { zle complete-word; print -r -- "<"done">"; }; zle -N capture; bindkey "^T" capture'
  zpty -n -w shell "$line"$'\C-t'
  local out all=
  while zpty -r -t shell out 2>/dev/null || zpty -r shell out; do
    all+=$out
    [[ $all == *'<done>'* ]] && break
  done
  print -rl -- ${(f)all} | sed -n 's/^.*<match>//p' | tr -d '\r' | LC_ALL=C sort -u
} always {
  zpty -d shell
  rm -f -- $dump
}
