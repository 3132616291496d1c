# Shared by the terminal tests: reading the screen of a private tmux server.
# The test sets $sock (the server's socket) and starts a session named T.

screen() { tmux -S "$sock" capture-pane -p -t T; }

wait_for() {  # waits until the screen shows the text somewhere
  for _ in $(seq 100); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.05
  done
  echo "screen never showed: $1"; screen; return 1
}

wait_file() {  # waits until the file is there and not empty
  for _ in $(seq 100); do [ -s "$1" ] && return 0; sleep 0.05; done
  echo "no $1"; return 1
}

add_pair() {  # types a pair in with F6 at verozi's main screen, and goes back
  tmux -S "$sock" send-keys -t T F6
  wait_for "Skriv frågan:"
  tmux -S "$sock" send-keys -t T -l "$1"
  tmux -S "$sock" send-keys -t T Enter
  wait_for "Skriv svaret:"
  tmux -S "$sock" send-keys -t T -l "$2"
  tmux -S "$sock" send-keys -t T Enter
  wait_for "Vill du ändra"
  tmux -S "$sock" send-keys -t T n Escape
}
