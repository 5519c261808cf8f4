// The progress of the print of every form of a list, while the server prepares it: shown once
// the print is asked for, and cancelled without leaving the page.
'use strict';

document.addEventListener('DOMContentLoaded', () => {
  const print = document.querySelector('form[data-progresso]');
  const shown = document.getElementById('progresso');
  const cancel = document.getElementById('cancelar-impressao');
  if (!print || !shown || !cancel) {
    return;
  }
  const bar = shown.querySelector('progress');
  const text = shown.querySelector('.texto');
  let timer = null;

  async function update() {
    const answer = await fetch('/progresso', { credentials: 'same-origin', cache: 'no-store' });
    const state = await answer.json();
    if (state.total > 0) {
      bar.max = state.total;
      bar.value = state.feitos;
      text.textContent = state.feitos + ' de ' + state.total + ' fichas preparadas';
    }
  }

  print.addEventListener('submit', () => {
    shown.hidden = false;
    text.textContent = 'Preparando...';
    timer = window.setInterval(() => { update().catch(() => {}); }, 250);
  });

  cancel.addEventListener('submit', (event) => {
    event.preventDefault();
    fetch('/cancelar', {
      method: 'POST',
      credentials: 'same-origin',
      body: new URLSearchParams(new FormData(cancel)),
    }).then(() => {
      text.textContent = 'Cancelando a impressão...';
    }).catch(() => {});
  });

  window.addEventListener('pagehide', () => {
    if (timer !== null) {
      window.clearInterval(timer);
    }
  });
});
